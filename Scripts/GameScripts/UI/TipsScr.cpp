#include "Scripts/GameScripts/UI/TipsScr.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
// 5/255 per frame: an opaque tip is clear after 51 frames. The fade steps per frame rather than
// per second, so it carries on through a pause.
constexpr float kFadeStep = 0.019607844f;
constexpr double kHoldSeconds = 3;
}  // namespace

void TipsScr::Update() {
    // The test is for exactly zero, and 51 steps leave a float a hair above it, so the alpha goes on
    // below zero; a negative alpha draws the same as a clear one.
    if (fade && img->color.a != 0) img->color.a -= kFadeStep;
    if (fade && txt->color.a != 0) txt->color.a -= kFadeStep;
}

void TipsScr::Unfade() {
    fade = false;
    img->color = Color::White();
    txt->color = Color::Black();
    StartRoutine(FadeAfterHold());
}

Routine TipsScr::FadeAfterHold() {
    co_await WaitSeconds(kHoldSeconds);
    fade = true;
}

const ComponentType<TipsScr> tipsScrType{
    "TipsScr", {Field("img", &TipsScr::img), Field("txt", &TipsScr::txt)}, {Operation("Unfade", &TipsScr::Unfade)}};

}  // namespace dh
