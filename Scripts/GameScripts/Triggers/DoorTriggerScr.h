#pragma once
#include "engine/core/Component.h"

namespace dh {

// The volume in front of a registered door. The player walking in raises the shared door prompt
// and, while standing there, points the registry at this door and shows the locked-door images
// when the door refuses. The Doctor walking in only learns which door he is at.
class DoorTriggerScr : public Component {
public:
    int doorNum = 0;                   // this door's number in the registry
    Ref<GameObject> doorStates;        // carries the floor's DoorsStatesScr
    Ref<GameObject> doorButton;        // the shared door prompt
    Ref<GameObject> doctor;            // carries the Doctor's BorrowScr
    Ref<GameObject> doorPivot;         // carries this door's DoorScr
    Ref<GameObject> doorLockedImages;  // shown while the player stands at a locked or jammed door

    // Entering is tested by name, staying and leaving by tag; the player's body carries both.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace dh
