/*
 * Moves its object along x each frame and switches it off at the run's end.
 */
#include "Scripts/Girl/GirlScr2.h"

#include "Scripts/Girl/GirlRunEnd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

constexpr float kSpeed = 15;  // units a second, whatever the frame rate

}  // namespace

void GirlScr2::Update() {
    // A step is 0.25 units at 60 frames a second and 0.5 at 30.
    transform->SetPosition(transform->Position() + Vector3(kSpeed * Time::DeltaTime(), 0, 0));
}

void GirlScr2::OnTriggerEnter(Collider& other) {
    if (girl::IsRunEnd(other)) gameObject->SetActive(false);
}

const ComponentType<GirlScr2> girlScr2Type{"GirlScr2"};

}  // namespace dh
