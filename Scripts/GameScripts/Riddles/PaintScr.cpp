#include "Scripts/GameScripts/Riddles/PaintScr.h"

#include "Scripts/GameScripts/Riddles/ClockScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
constexpr float kStopZ = 5.8f;
// A step per frame, not per second: 1.2 units a second at 60 frames.
constexpr float kStepPerFrame = 0.02f;
}  // namespace

void PaintScr::Start() {
    aud = GetComponent<AudioSource>();
    aud.SetFieldName("aud");
}

void PaintScr::Update() {
    // The slide is stepped by frame; a pause holds it, view and all, until the game runs again.
    if (!open || Time::TimeScale() == 0) return;
    ClockScr& riddle = clock->Require<ClockScr>();
    if (transform->Position().z > kStopZ) {
        riddle.lookAtPaint = true;
        transform->Translate({0, 0, -kStepPerFrame}, Space::World);
        if (!once) {
            once = true;
            aud->Play();
        }
    } else {
        riddle.lookAtPaint = false;
    }
}

const ComponentType<PaintScr> paintScrType{"PaintScr",
                                           {Field("open", &PaintScr::open), Field("clock", &PaintScr::clock)}};

}  // namespace dh
