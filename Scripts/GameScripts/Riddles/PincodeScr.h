#pragma once
#include <memory>

#include "Scripts/GameScripts/Riddles/PinKeypad.h"

namespace dh {

// The code lock on the trap door. The right code unlocks the door (it stays shut until the player
// opens it) and takes the lock off it; the trap asks this lock to play the slam when the door has
// shut behind the player.
class PincodeScr : public PinKeypad {
public:
    Ref<GameObject> door;      // the door's pivot, with its DoorScr
    Ref<GameObject> doorLock;  // the lock hanging on the door
    bool once = false;         // the slam has been played
    std::shared_ptr<AudioClip> clap;

    // The slam, at most once a scene.
    void Clap();

protected:
    void Open() override;
};

}  // namespace dh
