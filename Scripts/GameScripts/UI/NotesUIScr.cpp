/*
 * Drives a six-page viewer in which NoteNum is the single source for what is shown. Opening and
 * turning first set NoteNum and then call ChangeNote, which switches the page objects to match.
 * The shared placeholder stands in for pages whose note is not collected, and the menu flag
 * remembers that closing must bring the pause buttons back.
 */
#include "Scripts/GameScripts/UI/NotesUIScr.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
// Pages count from 0 while the fields count from 1, so page 5 is Note6. A further note needs this
// limit and both switches below extended.
constexpr int kLastPage = 5;
}

bool NotesUIScr::Collected(int note) const {
    switch (note) {
        case 0: return ActiveNote1;
        case 1: return ActiveNote2;
        case 2: return ActiveNote3;
        case 3: return ActiveNote4;
        case 4: return ActiveNote5;
        case 5: return ActiveNote6;
        // ChangeNote asks here before it touches any object, so a NoteNum outside 0 to 5 throws
        // with the display unchanged.
        default: throw std::out_of_range("the viewer has no page " + std::to_string(note));
    }
}

GameObject& NotesUIScr::Page(int note) const {
    switch (note) {
        case 0: return *Note1;
        case 1: return *Note2;
        case 2: return *Note3;
        case 3: return *Note4;
        case 4: return *Note5;
        case 5: return *Note6;
        default: throw std::out_of_range("the viewer has no page " + std::to_string(note));
    }
}

void NotesUIScr::OpenNotes() {
    Notes->SetActive(true);
    ResumeButt->SetActive(false);
    ExitButt->SetActive(false);
    NoteNum = 0;
    menu = true;
    ChangeNote();
    // Only the first page's neighbour is hidden; a page left showing further on when the viewer
    // was last closed stays as it was.
    Note2->SetActive(false);
}

void NotesUIScr::CloseNotes() {
    Notes->SetActive(false);
    // The flag is set by OpenNotes, so a second close in a row leaves the buttons alone.
    if (menu) {
        ResumeButt->SetActive(true);
        ExitButt->SetActive(true);
        menu = false;
    }
}

// The viewer stops at both ends rather than wrapping, and turns silently there.
void NotesUIScr::NextNote() {
    if (NoteNum == kLastPage) return;
    ++NoteNum;
    ChangeNote();
    aud->Play();
}

void NotesUIScr::PrevNote() {
    if (NoteNum == 0) return;
    --NoteNum;
    ChangeNote();
    aud->Play();
}

// Both neighbours are hidden because the turn may have come from either side. Turning to page 3
// with its note uncollected hides Note3, shows NoNote and hides Note5.
void NotesUIScr::ChangeNote() {
    const int page = NoteNum;
    if (Collected(page)) {
        NoNote->SetActive(false);
        if (page >= 1) Page(page - 1).SetActive(false);
        Page(page).SetActive(true);
    } else {
        if (page >= 1) Page(page - 1).SetActive(false);
        // All uncollected pages share this object, so it simply stays on between two of them; the
        // next collected page turns it off.
        NoNote->SetActive(true);
    }
    // This bound and the page >= 1 tests keep Page from being asked for -1 or 6, where it throws.
    if (page < kLastPage) Page(page + 1).SetActive(false);
}

const ComponentType<NotesUIScr> notesUIScrType{
    "NotesUIScr",
    {Field("ActiveNote1", &NotesUIScr::ActiveNote1), Field("ActiveNote2", &NotesUIScr::ActiveNote2),
     Field("ActiveNote3", &NotesUIScr::ActiveNote3), Field("ActiveNote4", &NotesUIScr::ActiveNote4),
     Field("ActiveNote5", &NotesUIScr::ActiveNote5), Field("ActiveNote6", &NotesUIScr::ActiveNote6),
     Field("Note1", &NotesUIScr::Note1), Field("Note2", &NotesUIScr::Note2), Field("Note3", &NotesUIScr::Note3),
     Field("Note4", &NotesUIScr::Note4), Field("Note5", &NotesUIScr::Note5), Field("Note6", &NotesUIScr::Note6),
     Field("NoNote", &NotesUIScr::NoNote), Field("Notes", &NotesUIScr::Notes),
     Field("ResumeButt", &NotesUIScr::ResumeButt), Field("ExitButt", &NotesUIScr::ExitButt),
     Field("NoteNum", &NotesUIScr::NoteNum), Field("menu", &NotesUIScr::menu), Field("aud", &NotesUIScr::aud)},
    {Operation("OpenNotes", &NotesUIScr::OpenNotes), Operation("CloseNotes", &NotesUIScr::CloseNotes),
     Operation("NextNote", &NotesUIScr::NextNote), Operation("PrevNote", &NotesUIScr::PrevNote),
     Operation("ChangeNote", &NotesUIScr::ChangeNote)}};

}  // namespace dh
