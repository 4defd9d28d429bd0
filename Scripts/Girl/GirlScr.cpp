#include "Scripts/Girl/GirlScr.h"

#include "Scripts/Camera/LookAtGirlScr.h"
#include "Scripts/Girl/GirlRunEnd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// Tied to the frame, not to time: 12 units a second at 60 frames a second, 6 at 30.
constexpr float kStepPerFrame = 0.2f;

}  // namespace

void GirlScr::Update() {
    // A paused game must hold her: at time scale 0 no trigger events run, so a girl who kept
    // stepping would pass the end of her run unseen and leave the player locked in her look.
    if (Time::TimeScale() == 0) return;
    transform->SetPosition(transform->Position() + Vector3(0, 0, kStepPerFrame));
}

void GirlScr::OnTriggerEnter(Collider& other) {
    if (!girl::IsRunEnd(other)) return;
    cam->Require<LookAtGirlScr>().active = false;
    touchPad->SetActive(true);
    gameObject->SetActive(false);
}

const ComponentType<GirlScr> girlScrType{"GirlScr", {Field("cam", &GirlScr::cam), Field("touchPad", &GirlScr::touchPad)}};

}  // namespace dh
