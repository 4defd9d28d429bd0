#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace dh {

// The piano riddle: the prompt opens a keyboard panel, every key appends its symbol, and the
// melody played in full gives out a note two seconds later and closes the piano for good.
// There is no display of the keys pressed; only the keys' own sounds, which the scene wires.
//
// The reward waits in a routine of this component's object, so the scene keeps this component on
// an object that stays active (not on the panel, which closing hides): a panel closed during the
// wait must still give out the note.
class PianoScr : public Component {
public:
    static constexpr const char* kMelody = "441111107441111107";

    std::string notes;                  // the input so far
    Ref<GameObject> flashLightButton;   // hidden while the panel is open
    Ref<GameObject> controls;           // the movement controls group
    Ref<GameObject> pianoButton;        // the piano prompt
    Ref<GameObject> pianoCloseButton;   // the panel's close control
    Ref<GameObject> piano;              // the keyboard panel
    Ref<GameObject> note2;              // the reward note in the world, inactive until solved
    Ref<GameObject> endPianoButt;       // the skip control that offers a rewarded video
    Ref<Collider> pianoCol;             // the piano's trigger volume

    void PianoOn();
    void PianoOff();
    void AddN(std::string num);
    void clearNum();
    void GetNote();
    void PianoEnd();

private:
    Routine Delay();
};

}  // namespace dh
