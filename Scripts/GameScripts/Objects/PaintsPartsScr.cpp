#include "Scripts/GameScripts/Objects/PaintsPartsScr.h"

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

// The touch look is not suspended: whichever of the two turns the camera last in a frame wins.
void PaintsPartsScr::Update() {
    if (lookAtDoc) cam->transform.LookAt(doctor->transform.Position());
}

void PaintsPartsScr::AddPart() {
    paintPartButt->SetActive(false);
    ++parts;
}

void PaintsPartsScr::FreeDoc() {
    lookAtDoc = true;
    doctor->SetActive(true);
    nav->enabled = false;
    aud->Play();
    StartRoutine(Delay());
}

// Endless on purpose: a door the player shuts behind the Doctor is set open again, and his agent
// switched back on, every round.
Routine PaintsPartsScr::Delay() {
    for (;;) {
        co_await WaitSeconds(2);
        DoorScr& doorScr = door->Require<DoorScr>();
        doorScr.close = false;
        doorScr.open = true;
        co_await WaitSeconds(1);
        lookAtDoc = false;
        co_await WaitSeconds(3.5);
        nav->enabled = true;
    }
}

const ComponentType<PaintsPartsScr> paintsPartsScrType{
    "PaintsPartsScr",
    {Field("paintPartButt", &PaintsPartsScr::paintPartButt), Field("doctor", &PaintsPartsScr::doctor),
     Field("door", &PaintsPartsScr::door), Field("cam", &PaintsPartsScr::cam), Field("parts", &PaintsPartsScr::parts),
     Field("aud", &PaintsPartsScr::aud), Field("nav", &PaintsPartsScr::nav)},
    {Operation("AddPart", &PaintsPartsScr::AddPart), Operation("FreeDoc", &PaintsPartsScr::FreeDoc)}};

}  // namespace dh
