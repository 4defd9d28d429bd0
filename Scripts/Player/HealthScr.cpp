#include "Scripts/Player/HealthScr.h"

#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

constexpr float kFull = 100;
constexpr float kDarkDrainPerSecond = 5;
constexpr double kCooldownSeconds = 2;
const Color kHurtRed{141 / 255.0f, 24 / 255.0f, 24 / 255.0f, 1};
// The damage images clear at different speeds once health is full again: the red one after
// about 26 frames, the white one after about 51. The steps are per frame, not per second.
constexpr float kRedFadeStep = 10 / 255.0f;
constexpr float kWhiteFadeStep = 5 / 255.0f;

}  // namespace

void HealthScr::Update() {
    // The dark has no floor: a dead player in the dark keeps sinking below 0.
    if (noBat) health -= kDarkDrainPerSecond * Time::DeltaTime();
    // Regeneration has no ceiling either: the last frame's gain may carry health past 100.
    if (health < kFull && !noBat) health += healSpeed * Time::DeltaTime();
    notFull = health < kFull;
    // The menu and the ending carry a health component only for its difficulty rates and wire no
    // widgets to it; the floors wire all three.
    if (healthSlider.IsSet()) healthSlider->SetValue(health);
    if (img1.IsSet()) ShowHurt(*img1, kHurtRed, kRedFadeStep);
    if (img2.IsSet()) ShowHurt(*img2, Color::White(), kWhiteFadeStep);
}

// While hurt the image is held at its colour; once health is full again it fades a step per
// frame, its alpha going on below 0, which draws the same as clear.
void HealthScr::ShowHurt(Image& image, Color hurt, float fadeStep) const {
    if (notFull)
        image.color = hurt;
    else
        image.color.a -= fadeStep;
}

void HealthScr::Damaged() {
    // A hit during the cooldown is dropped, not kept for later.
    if (dmgColdown) return;
    dmgColdown = true;
    health -= damage;
    StartRoutine(CoolDown());
}

Routine HealthScr::CoolDown() {
    co_await WaitSeconds(kCooldownSeconds);
    dmgColdown = false;
}

const ComponentType<HealthScr> healthScrType{
    "HealthScr",
    {Field("healthSlider", &HealthScr::healthSlider), Field("health", &HealthScr::health),
     Field("damage", &HealthScr::damage), Field("healSpeed", &HealthScr::healSpeed), Field("noBat", &HealthScr::noBat),
     Field("img1", &HealthScr::img1), Field("img2", &HealthScr::img2)},
    {Operation("Damaged", &HealthScr::Damaged)}};

}  // namespace dh
