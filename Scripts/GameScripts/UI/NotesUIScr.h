#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace dh {

// The notes viewer, opened from the pause panel: one page per note of the game, in order, with a
// placeholder page for every note not yet collected. The collected flags travel between floors
// in the general save.
class NotesUIScr : public Component {
public:
    bool ActiveNote1 = false;  // note 0 collected
    bool ActiveNote2 = false;
    bool ActiveNote3 = false;
    bool ActiveNote4 = false;
    bool ActiveNote5 = false;
    bool ActiveNote6 = false;  // note 5 collected
    Ref<GameObject> Note1;     // the page of note 0
    Ref<GameObject> Note2;
    Ref<GameObject> Note3;
    Ref<GameObject> Note4;
    Ref<GameObject> Note5;
    Ref<GameObject> Note6;     // the page of note 5
    Ref<GameObject> NoNote;    // the placeholder page
    Ref<GameObject> Notes;     // the viewer panel
    Ref<GameObject> ResumeButt;
    Ref<GameObject> ExitButt;
    int NoteNum = 0;           // the page shown, 0 to 5
    bool menu = false;         // open from the pause panel
    Ref<AudioSource> aud;      // the page-turn sound

    void OpenNotes();
    void CloseNotes();
    void NextNote();
    void PrevNote();
    // Shows page NoteNum and hides its two neighbours; a turn moves by one page, so nothing else
    // can be showing.
    void ChangeNote();

private:
    bool Collected(int note) const;
    GameObject& Page(int note) const;
};

}  // namespace dh
