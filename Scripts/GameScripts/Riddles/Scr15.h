#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace dh {

class CharacterMovment;

// The reward of the fifteen puzzle: the box lid swings open, the key inside can be taken, the
// props around the box change, and the camera is led through a scripted look of eight seconds
// before the player gets control back. The solved board starts it, and so does a rewarded video
// that skips the puzzle.
//
// `cam` and `targ0` name the objects whose transforms are steered; scene fields hold objects.
class Scr15 : public Component {
public:
    Ref<GameObject> buttons;      // the action buttons group, shown again at the end
    Ref<GameObject> controls;     // the movement controls group, shown again at the end
    Ref<GameObject> player;       // the player's body; its character controller rests meanwhile
    Ref<GameObject> body1, body2, body3;  // hidden by the solve
    Ref<GameObject> body4, body5, body6;  // shown by the solve
    Ref<GameObject> boxUp;        // the lid
    Ref<GameObject> obj15;        // the puzzle panel
    Ref<GameObject> end15Butt;    // the skip button
    Ref<GameObject> cam;          // the camera that is steered
    Ref<GameObject> targ0;        // the point the camera looks at; it moves during the look
    bool open = false;            // the lid is opening
    Ref<BoxCollider> boxCol;      // switched off once the lid stands open
    Ref<AudioSource> aud;         // sounds as the camera starts to move
    Ref<Collider> keyCol;         // the key's volume; on from the solve, so the key can be taken
    Ref<GameObject> obj15Button;  // the puzzle's prompt, hidden at the end

    void Start() override;
    void Update() override;

    // Hands out the reward and starts the scripted look.
    void End15();

private:
    Routine Look();
    void OpenLid();
    void MoveTarget();

    bool look = false;   // the camera follows targ0
    bool look1 = false;  // targ0 is in its first movement
    bool look2 = false;  // ... in its second
    bool look3 = false;  // ... in its third
    Ref<CharacterMovment> _movement;
};

}  // namespace dh
