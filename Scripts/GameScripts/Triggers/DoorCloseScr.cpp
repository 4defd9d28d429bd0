#include "Scripts/GameScripts/Triggers/DoorCloseScr.h"

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Riddles/PincodeScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// The y of the door's world turn above which it counts as shut. A door that stands open when the
// scene starts must be turned further than this, or the trap goes off in its first frame.
constexpr float kShutY = -0.1f;
// The turning rate the door keeps once the trap is spent; the scene may give it a faster one
// for the slam.
constexpr float kNormalSmooth = 2;

}  // namespace

// The door shuts at its own rate, which the scene may set for the slam. The trap springs only
// while its door is still locked: a reload after the keypad has unlocked it finds the trap armed
// again (the floor's save keeps the door, not the trap), and it must not shut the player in twice.
void DoorCloseScr::OnTriggerEnter(Collider& other) {
    DoorScr& trapDoor = door->Require<DoorScr>();
    if (prompt::ByName(other) && trapDoor.close) trapDoor.open = false;
}

void DoorCloseScr::Update() {
    if (door->transform.Rotation().y <= kShutY) return;
    pincode->Require<PincodeScr>().Clap();
    door->Require<DoorScr>().smooth = kNormalSmooth;
    gameObject->SetActive(false);
}

const ComponentType<DoorCloseScr> doorCloseScrType{
    "DoorCloseScr", {Field("door", &DoorCloseScr::door), Field("pincode", &DoorCloseScr::pincode)}};

}  // namespace dh
