#pragma once
#include "engine/core/Component.h"
#include "engine/render/Light.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The player's flashlight: it burns the inserted battery's charge while switched on, puts in a
// spare from the stock the moment a charge runs out, dims for the last seconds of a charge and
// tells the health component every frame whether the player stands in the dark.
class FlashlightScr : public Component {
public:
    int battaries = 0;       // spares in stock
    float battTime = 0;      // charge left in the inserted battery, seconds of light
    float maxIntens = 0;     // intensity while the charge lasts
    float minIntens = 0;     // intensity in the last seconds of a charge
    Ref<Slider> FlashlightPower;
    Ref<GameObject> flashlight;    // active while it shines
    Ref<GameObject> playerHealth;  // carries the HealthScr
    bool flashlightOn = false;     // the player's switch
    Ref<Text> battariesNum;        // "X" and the stock
    Ref<Light> light;

    void Update() override;

    // The switch of the flashlight button.
    void FlashLightChangeState();
    // One more spare in stock; a receiver for scene events.
    void getBat();
};

}  // namespace dh
