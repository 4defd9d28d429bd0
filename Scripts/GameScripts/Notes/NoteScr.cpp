#include "Scripts/GameScripts/Notes/NoteScr.h"

#include <stdexcept>

#include "Scripts/GameScripts/Objects/NotesScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void NoteScr::OnTriggerEnter(Collider& other) {
    if (!prompt::ByName(other)) return;
    noteButt->SetActive(true);
    auto* registry = notesStates->GetComponent<NotesScr>();
    if (!registry) throw std::runtime_error("object \"" + notesStates->Path() + "\" has no NotesScr");
    registry->noteNum = noteNum;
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
