#include "Scripts/GameScripts/Objects/NotesScr.h"

#include "Scripts/GameScripts/Notes/NoteScr.h"
#include "Scripts/GameScripts/UI/NotesUIScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListItem.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void NotesScr::TakeNote() {
    // Both are found before anything changes: a number the list does not hold sets no flag.
    NoteScr& note = ListItem(notes, noteNum, "noteNum", "notes")->Require<NoteScr>();
    NotesUIScr& viewer = ObjNotes->Require<NotesUIScr>();
    switch (noteNum) {
        case 0: viewer.ActiveNote1 = true; break;
        case 1: viewer.ActiveNote2 = true; break;
        case 2: viewer.ActiveNote3 = true; break;
        case 3: viewer.ActiveNote4 = true; break;
        case 4: viewer.ActiveNote5 = true; break;
        case 5: viewer.ActiveNote6 = true; break;
        default: break;
    }
    // Both notes point at the same key, so reading the second one changes nothing.
    if (noteNum == 1 || noteNum == 5) key1col->enabled = true;
    note.TakeNote();
}

void NotesScr::NoteOff() {
    if (!ObjNotes->Require<NotesUIScr>().menu) {
        buttons->SetActive(true);
        controls->SetActive(true);
    }
    noteButt->SetActive(false);
}

const ComponentType<NotesScr> notesScrType{
    "NotesScr",
    {Field("notes", &NotesScr::notes), Field("buttons", &NotesScr::buttons), Field("controls", &NotesScr::controls),
     Field("noteButt", &NotesScr::noteButt), Field("ObjNotes", &NotesScr::ObjNotes), Field("noteNum", &NotesScr::noteNum),
     Field("key1col", &NotesScr::key1col)},
    {Operation("TakeNote", &NotesScr::TakeNote), Operation("NoteOff", &NotesScr::NoteOff)}};

}  // namespace dh
