#pragma once
#include "engine/core/Component.h"

namespace dh {

// The volume in front of the fifteen-puzzle box. Any body walking in raises the prompt that opens
// the board, the Doctor too; it is raised on entering only, so once hidden it stays down until a
// body walks out and in again. An open board takes the movement and action controls off the
// screen and puts the skip button up.
class Obj15Trigger : public Component {
public:
    Ref<GameObject> obj15Button;  // the prompt
    Ref<GameObject> controls;     // the movement controls group
    Ref<GameObject> buttons;      // the action buttons group
    Ref<GameObject> obj15;        // the panel that holds the board
    Ref<GameObject> end15Butt;    // the skip button that offers the rewarded video

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Obj15On();
    // Closes the board unsolved; the tiles keep their cells for the next opening.
    void Obj15Off();
};

}  // namespace dh
