#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace dh {

// A scare tied to one door: the first time that door has swung far enough open while it counts as
// open, the scare screams, and five seconds later the scare object takes itself away. It never
// re-arms; a scene that sets `once` keeps it from firing at all.
class DoorScreamerScr : public Component {
public:
    Ref<GameObject> door;  // the door pivot that turns, with its DoorScr
    Ref<AudioSource> aud;  // the scream
    bool once = false;     // has fired

    void Update() override;

private:
    Routine delay();
};

}  // namespace dh
