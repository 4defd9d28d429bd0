#pragma once

#include "Scripts/GameScripts/Riddles/PinKeypad.h"

namespace dh {

// The code lock of the safe, on the safe's door. The right code swings the door open by itself
// and lays the key inside open to the player.
class PinSafeboxScr : public PinKeypad {
public:
    bool open = false;     // opened; the door swings while it is set
    Ref<Collider> keyCol;  // the volume of the key inside

    void Update() override;

protected:
    void Open() override;
};

}  // namespace dh
