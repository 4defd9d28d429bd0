/*
 * Adds the door's side to the shared keypad: CheckPass in PinKeypad compares the typed text,
 * sounds correct and then calls Open here, which frees the door and puts the lock away. Clap
 * stands apart from the code entry and runs when called from outside.
 */
#include "Scripts/GameScripts/Riddles/PincodeScr.h"

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

// With its volume off the lock never offers its prompt again.
void PincodeScr::Open() {
    door->Require<DoorScr>().close = false;
    pincode->SetActive(false);
    doorLock->SetActive(false);
    pincodeButt->SetActive(false);
    pinCol->enabled = false;
}

void PincodeScr::Clap() {
    if (once) return;
    // Sound swaps the clip on the lock's one source, so the slam replaces whichever key or verdict
    // clip was set last.
    Sound(clap);
    once = true;
}

const ComponentType<PincodeScr> pincodeScrType{
    "PincodeScr",
    {Field("pincodeButt", &PincodeScr::pincodeButt), Field("pincode", &PincodeScr::pincode),
     Field("door", &PincodeScr::door), Field("doorLock", &PincodeScr::doorLock), Field("pin", &PincodeScr::pin),
     Field("pincodeOn", &PincodeScr::pincodeOn), Field("once", &PincodeScr::once), Field("pass", &PincodeScr::pass),
     Field("wrong", &PincodeScr::wrong), Field("correct", &PincodeScr::correct), Field("click", &PincodeScr::click),
     Field("clap", &PincodeScr::clap), Field("pinCol", &PincodeScr::pinCol)},
    {Operation("ChangePincodeState", &PincodeScr::ChangePincodeState), Operation("AddNum", &PincodeScr::AddNum),
     Operation("ClearPass", &PincodeScr::ClearPass), Operation("CheckPass", &PincodeScr::CheckPass),
     Operation("Clap", &PincodeScr::Clap)}};

}  // namespace dh
