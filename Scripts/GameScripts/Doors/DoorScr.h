#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace dh {

// A hinged door leaf on its pivot. Every frame the leaf turns toward the angle its `open` flag
// selects; everything else in the game acts on a door only through its flags. `close` (locked) and
// `swamp` (jammed) make it refuse the player with a sound and a fading tip.
class DoorScr : public Component {
public:
    float doorOpAngle = -90;
    float doorClAngle = 0;
    float smooth = 2;
    bool open = false;
    bool close = false;
    bool swamp = false;
    std::shared_ptr<AudioClip> closed;  // the refusal sound
    std::shared_ptr<AudioClip> opened;  // the sound of a toggle, both ways
    Ref<Collider> col;                  // the leaf's solid collider, off while mid-swing
    Ref<GameObject> swampedTip;
    Ref<GameObject> closedTip;

    void Start() override;
    void Update() override;

    // The player's toggle: refused while locked or jammed, otherwise flips `open`.
    void ChangeDoorState();


private:
    Ref<AudioSource> aud;
};

}  // namespace dh
