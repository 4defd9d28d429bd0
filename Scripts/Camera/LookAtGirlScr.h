#pragma once
#include "engine/core/Component.h"

namespace dh {

class CharacterMovment;

// The forced look at the running girl. While `active` holds, the player can neither walk nor look
// around: the rig's look is suspended, the body's character controller is off, the look area is
// hidden and the camera is turned toward the girl every frame. Without it, it hands the rig back
// every frame, so other scripts that suspend the rig in the same scene find their flags rewritten.
//
// `girl`, `camera` and `player` name the objects whose transforms are used; scene fields hold
// objects.
class LookAtGirlScr : public Component {
public:
    Ref<GameObject> girl;      // the running girl
    Ref<GameObject> camera;    // the player's camera, the one the rig pitches
    Ref<GameObject> player;    // the player's body, with its character controller
    Ref<GameObject> touchPad;  // the look area; shown again by the girl, not here
    bool active = false;       // the forced look holds

    void Start() override;
    void Update() override;

private:
    Ref<CharacterMovment> _movement;
};

}  // namespace dh
