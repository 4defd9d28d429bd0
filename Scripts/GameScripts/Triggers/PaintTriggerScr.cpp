#include "Scripts/GameScripts/Triggers/PaintTriggerScr.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// The painting hangs turned half a turn about the vertical, facing the room. It tips while the y of
// its world rotation is still below this: eighteen steps, 54 degrees forward.
constexpr float kTipUntil = -0.9f;
constexpr float kTipPerFrame = -3;     // degrees about its own x axis
constexpr float kFloor = 0.65f;        // world y it drops to
constexpr float kThudBelow = 0.66f;    // world y at which it is heard landing
constexpr float kDropPerFrame = 0.1f;  // world units

}  // namespace

void PaintTriggerScr::Start() {
    aud = GetComponent<AudioSource>();
    aud.SetFieldName("aud");
}

// Steps per frame, not per second: at 60 frames a second it drops 6 units and tips 180 degrees a
// second.
void PaintTriggerScr::Update() {
    // The fall is stepped by frame, so only a running clock lets it advance.
    if (!active || Time::TimeScale() == 0) return;
    if (transform->Rotation().y < kTipUntil) transform->Rotate(Vector3::Right(), kTipPerFrame, Space::Self);
    if (transform->Position().y > kFloor) transform->SetPosition(transform->Position() + Vector3(0, -kDropPerFrame, 0));
    if (transform->Position().y < kThudBelow && !once) {
        once = true;
        aud->Play();
    }
}

void PaintTriggerScr::OnTriggerEnter(Collider& other) {
    if (prompt::ByName(other)) active = true;
}

const ComponentType<PaintTriggerScr> paintTriggerScrType{"PaintTriggerScr"};

}  // namespace dh
