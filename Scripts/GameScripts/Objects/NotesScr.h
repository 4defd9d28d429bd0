#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace dh {

// The note registry of a floor: the shared note prompt takes the note whose volume the player
// entered last, marks it collected for the notes viewer, and for two of the notes reveals the
// floor's hidden key.
class NotesScr : public Component {
public:
    std::vector<Ref<GameObject>> notes = std::vector<Ref<GameObject>>(5);  // by note number, each with a NoteScr
    Ref<GameObject> buttons;   // the action buttons group
    Ref<GameObject> controls;  // the movement controls group
    Ref<GameObject> noteButt;  // the shared note prompt
    Ref<GameObject> ObjNotes;  // carries the scene's NotesUIScr
    int noteNum = 0;           // the note whose volume the player entered last
    Ref<Collider> key1col;     // the volume of the key that notes 1 and 5 reveal

    void TakeNote();
    // Closing a reading panel: the play controls come back unless the notes viewer is open from
    // the pause panel, which keeps them hidden itself.
    void NoteOff();
};

}  // namespace dh
