/*
 * Fades the saving image a step per frame and spends one of `times` at each jump back to opaque.
 */
#include "Scripts/GameScripts/UI/SavingTipScr.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
// From opaque, the 128th step is the first to take alpha below zero.
constexpr float kFadeStep = 2.0f / 255.0f;
}

void SavingTipScr::Update() {
    Color& color = savingImg->color;
    if (times == 0) {
        color.a -= kFadeStep;
        return;
    }
    if (color.a != 0) color.a -= kFadeStep;
    if (color.a < 0) {
        --times;
        color = Color(1, 1, 1, 1);
    }
}

const ComponentType<SavingTipScr> savingTipScrType{
    "SavingTipScr", {Field("savingImg", &SavingTipScr::savingImg), Field("times", &SavingTipScr::times)}};

}  // namespace dh
