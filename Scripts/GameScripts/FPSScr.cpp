/*
 * Counts frames against real time, so a frozen or slowed game clock does not distort the rate.
 */
#include "Scripts/GameScripts/FPSScr.h"

#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void FPSScr::Update() {
    fpsCount->text = FloatToString(fps);
    ++frames;
    double now = Time::RealtimeSinceStartup();
    if (now > lastInterval + updateInterval) {
        // Dividing by the time really elapsed matters: 30 frames in 0.6 s give 50, not 60.
        fps = static_cast<float>(frames / (now - lastInterval));
        frames = 0;
        lastInterval = now;
    }
}

const ComponentType<FPSScr> fpsScrType{
    "FPSScr", {Field("fpsCount", &FPSScr::fpsCount), Field("updateInterval", &FPSScr::updateInterval)}};

}  // namespace dh
