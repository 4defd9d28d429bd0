#pragma once
#include "engine/core/Component.h"

namespace dh {

// The cell puzzle's volume and prompt. Any body inside keeps the prompt up in every physics step;
// the prompt opens the puzzle panel over the screen, hiding the movement and action controls,
// and the panel's close control puts them back without solving.
class PuzzleTrigger : public Component {
public:
    Ref<GameObject> puzzleButton;   // the prompt
    Ref<GameObject> buttons;        // the action buttons group
    Ref<GameObject> controls;       // the movement controls group
    Ref<GameObject> puzzle;         // the puzzle panel
    Ref<GameObject> endPuzzleButt;  // the skip control that offers a rewarded video

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void PuzzleOn();
    void PuzzleOff();
};

}  // namespace dh
