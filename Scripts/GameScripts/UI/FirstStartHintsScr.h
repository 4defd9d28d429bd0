#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace dh {

// The hints a new player sees on the first floor (where to drag to look, the joystick, the
// prompts), once: they go when the player taps them away or after a while of play, and the
// preferences remember it, so a later start or a reload of the floor shows them no more.
class FirstStartHintsScr : public Component {
public:
    Ref<GameObject> hints;
    float showSeconds = 20;  // game time, so a pause does not use it up

    void Start() override;
    void Update() override;
    void Dismiss();

private:
    Routine HideLater();
    bool showing_ = false;
};

}  // namespace dh
