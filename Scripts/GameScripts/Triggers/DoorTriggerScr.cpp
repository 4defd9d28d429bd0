/*
 * Ties the player's place at a door to three things: the shared prompt, the locked-door images and
 * the number in the door registry. Entering raises the prompt, each stay step refreshes the number
 * and the images, and leaving hides both prompt and images. The Doctor takes a separate path that
 * only records the door number in his BorrowScr.
 */
#include "Scripts/GameScripts/Triggers/DoorTriggerScr.h"

#include <stdexcept>

#include "Scripts/Doctor/BorrowScr.h"
#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Doors/DoorsStatesScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void DoorTriggerScr::OnTriggerEnter(Collider& other) {
    if (prompt::ByName(other)) doorButton->SetActive(true);
    if (other.gameObject->tag == "Doctor") doctor->Require<BorrowScr>().doorNum = doorNum;
}

// The number is written on every step rather than once on entry, so where two volumes overlap the
// registry holds the door whose step came last.
void DoorTriggerScr::OnTriggerStay(Collider& other) {
    if (!prompt::ByTag(other)) return;
    // The images are only ever raised here: unlocking the door while the player stands at it
    // leaves them up until he walks away.
    const DoorScr& door = doorPivot->Require<DoorScr>();
    if (door.close || door.swamp) doorLockedImages->SetActive(true);
    doorStates->Require<DoorsStatesScr>().doorNum = doorNum;
}

// The registry keeps this door's number after the player has gone; the next door volume he stands
// in overwrites it.
void DoorTriggerScr::OnTriggerExit(Collider& other) {
    if (!prompt::ByTag(other)) return;
    doorButton->SetActive(false);
    doorLockedImages->SetActive(false);
}

const ComponentType<DoorTriggerScr> doorTriggerScrType{
    "DoorTriggerScr",
    {Field("doorNum", &DoorTriggerScr::doorNum), Field("doorStates", &DoorTriggerScr::doorStates),
     Field("doorButton", &DoorTriggerScr::doorButton), Field("doctor", &DoorTriggerScr::doctor),
     Field("doorPivot", &DoorTriggerScr::doorPivot), Field("doorLockedImages", &DoorTriggerScr::doorLockedImages)}};

}  // namespace dh
