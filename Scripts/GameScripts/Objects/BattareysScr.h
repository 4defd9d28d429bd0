#pragma once
#include "engine/core/Component.h"

namespace dh {

// A spare battery lying in the world. Walking into its volume raises the floor's shared battery
// prompt and tells the floor's battery list that this is the battery a press takes; a marker
// shows while the player is near.
class BattareysScr : public Component {
public:
    int battNum = 0;               // index in the floor's BatteriesStatesScr.batteries
    Ref<GameObject> player;        // the player's body
    Ref<GameObject> point;         // the near marker
    Ref<GameObject> battteriesBut;  // the shared battery prompt
    Ref<GameObject> batStates;     // carries the floor's BatteriesStatesScr
    Ref<GameObject> flashlight;    // carries the FlashlightScr

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Puts this battery into the flashlight's stock and takes it out of the world.
    void GetBattery();

private:
    float dist = 0;  // to the player, this frame
};

}  // namespace dh
