#pragma once
#include "engine/core/Component.h"

namespace dh {

// A note lying in the world. Walking up to it raises the shared note prompt and tells the floor's
// note registry which note a press would take; taking it opens its reading panel over the game.
class NoteScr : public Component {
public:
    Ref<GameObject> noteButt;     // the floor's shared note prompt
    Ref<GameObject> note;         // this note's reading panel
    Ref<GameObject> notesStates;  // carries the floor's NotesScr
    Ref<GameObject> controls;     // the movement controls group
    Ref<GameObject> buttons;      // the action buttons group
    int noteNum = 0;              // 0 to 5, the viewer's page of this note

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Opens the reading panel and takes the note, with its volume, out of the world; the play
    // controls stay hidden while the panel is read.
    void TakeNote();
};

}  // namespace dh
