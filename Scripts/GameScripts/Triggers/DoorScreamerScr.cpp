#include "Scripts/GameScripts/Triggers/DoorScreamerScr.h"

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// The y of the pivot's local rotation: a door opening toward -90 degrees passes it at about
// -47.16 degrees. A door that opens the other way never does.
constexpr float kSwungOpen = -0.4f;
constexpr double kLifetime = 5;  // seconds from the scream to the scare's removal

}  // namespace

// The flag is checked too, so a door that is still swung out while it closes again stays quiet.
void DoorScreamerScr::Update() {
    if (door->transform.localRotation.y < kSwungOpen && !once && door->Require<DoorScr>().open) {
        aud->Play();
        once = true;
        StartRoutine(delay());
    }
}

// Deactivating its own object ends the routine, so the loop goes round once.
Routine DoorScreamerScr::delay() {
    for (;;) {
        co_await WaitSeconds(kLifetime);
        gameObject->SetActive(false);
    }
}

const ComponentType<DoorScreamerScr> doorScreamerScrType{
    "DoorScreamerScr",
    {Field("door", &DoorScreamerScr::door), Field("aud", &DoorScreamerScr::aud), Field("once", &DoorScreamerScr::once)}};

}  // namespace dh
