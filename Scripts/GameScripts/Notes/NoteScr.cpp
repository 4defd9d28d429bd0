/*
 * A body that passes the name test raises the prompt and publishes this note's number on entering,
 * and lowers the prompt on leaving.
 */
#include "Scripts/GameScripts/Notes/NoteScr.h"

#include "Scripts/GameScripts/Objects/NotesScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void NoteScr::OnTriggerEnter(Collider& other) {
    if (!prompt::ByName(other)) return;
    noteButt->SetActive(true);
    // Written on entry only and not cleared on exit, so the registry keeps the number of the note
    // entered last.
    notesStates->Require<NotesScr>().noteNum = noteNum;
}

void NoteScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) noteButt->SetActive(false);
}

void NoteScr::TakeNote() {
    note->SetActive(true);
    gameObject->SetActive(false);
    buttons->SetActive(false);
    controls->SetActive(false);
}

const ComponentType<NoteScr> noteScrType{
    "NoteScr",
    {Field("noteButt", &NoteScr::noteButt), Field("note", &NoteScr::note), Field("notesStates", &NoteScr::notesStates),
     Field("controls", &NoteScr::controls), Field("buttons", &NoteScr::buttons), Field("noteNum", &NoteScr::noteNum)},
    {Operation("TakeNote", &NoteScr::TakeNote)}};

}  // namespace dh
