/*
 * Start finds the lamp and launches one endless routine, which waits a random time and then flips
 * the spirit and the lamp.
 */
#include "Scripts/GameScripts/Lights/FlickeringLightScr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void FlickeringLightScr::Start() {
    light = GetComponent<Light>();
    light.SetFieldName("light");
    StartRoutine(Flashing());
}

// The first switch comes only after the first wait.
Routine FlickeringLightScr::Flashing() {
    for (;;) {
        co_await WaitSeconds(Random::Range(minTime, maxTime));
        // Both flips run with no wait between them, so the spirit and the lamp keep the relation
        // they started with.
        spirit->SetActive(!spirit->activeSelf());
        light->enabled = !light->enabled;
    }
}

const ComponentType<FlickeringLightScr> flickeringLightScrType{
    "FlickeringLightScr",
    {Field("spirit", &FlickeringLightScr::spirit), Field("minTime", &FlickeringLightScr::minTime),
     Field("maxTime", &FlickeringLightScr::maxTime)}};

}  // namespace dh
