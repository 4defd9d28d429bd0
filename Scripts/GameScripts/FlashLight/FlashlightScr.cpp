#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"

#include <string>

#include "Scripts/Player/HealthScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
constexpr float kFreshCharge = 120;
constexpr float kDimBelow = 25;
}  // namespace

// Each step reads the charge as the step before left it, so a charge that runs out in this
// frame's drain is replaced in this same frame and the light never goes dark between batteries.
void FlashlightScr::Update() {
    HealthScr& health = playerHealth->Require<HealthScr>();
    if (battTime > 0) health.noBat = false;
    if (battTime > 0 && flashlightOn) {
        battTime -= Time::DeltaTime();
        flashlight->SetActive(true);
    }
    // A spent charge (0 included: a charge drained to exactly 0 would otherwise keep the light
    // on for ever) takes a spare. In that frame the darkness flag keeps whatever it was.
    if (battTime <= 0 && battaries >= 1) {
        --battaries;
        battTime = kFreshCharge;
    } else if (battTime <= 0 && battaries <= 0) {
        flashlight->SetActive(false);
        health.noBat = true;
    }
    if (!flashlightOn) {
        flashlight->SetActive(false);
        health.noBat = true;
    }
    light->intensity = battTime < kDimBelow ? minIntens : maxIntens;
    FlashlightPower->SetValue(battTime);
    FlashlightPower->maxValue = kFreshCharge;
    battariesNum->text = "X" + std::to_string(battaries);
}

void FlashlightScr::FlashLightChangeState() { flashlightOn = !flashlightOn; }

void FlashlightScr::getBat() { ++battaries; }

const ComponentType<FlashlightScr> flashlightScrType{
    "FlashlightScr",
    {Field("battaries", &FlashlightScr::battaries), Field("battTime", &FlashlightScr::battTime),
     Field("maxIntens", &FlashlightScr::maxIntens), Field("minIntens", &FlashlightScr::minIntens),
     Field("FlashlightPower", &FlashlightScr::FlashlightPower), Field("flashlight", &FlashlightScr::flashlight),
     Field("playerHealth", &FlashlightScr::playerHealth), Field("flashlightOn", &FlashlightScr::flashlightOn),
     Field("battariesNum", &FlashlightScr::battariesNum), Field("light", &FlashlightScr::light)},
    {Operation("FlashLightChangeState", &FlashlightScr::FlashLightChangeState),
     Operation("getBat", &FlashlightScr::getBat)}};

}  // namespace dh
