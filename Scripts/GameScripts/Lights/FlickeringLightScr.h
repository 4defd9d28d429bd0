#pragma once
#include "engine/core/Component.h"
#include "engine/render/Light.h"

namespace dh {

// A lamp that switches itself off and on at random intervals and with each switch shows or hides
// the spirit, which thus flashes into view in rhythm with the light. Both are toggled, so whether
// the spirit shows with the light on or off is decided by their states when the scene starts.
class FlickeringLightScr : public Component {
public:
    Ref<GameObject> spirit;
    float minTime = 0;  // shortest interval between two switches, seconds
    float maxTime = 0;  // longest, included

    void Start() override;

private:
    Routine Flashing();

    Ref<Light> light;  // the lamp on this object
};

}  // namespace dh
