#include "Scripts/GameScripts/Doors/DoorButtonScr.h"

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void DoorButtonScr::Start() {
    door = nullptr;
    for (Transform* child : transform->Children()) {
        if (child->gameObject->name == "DoorPivot") {
            door = child->gameObject;
            break;
        }
    }
}

// Any body counts, the Doctor's too; the prompt comes back at the next physics step after a body
// leaves while another is still inside.
void DoorButtonScr::OnTriggerStay(Collider& other) {
    if (prompt::Any(other)) doorButton->SetActive(true);
}

void DoorButtonScr::OnTriggerExit(Collider& other) {
    if (prompt::Any(other)) doorButton->SetActive(false);
}

void DoorButtonScr::ChangeDoorA() { door->Require<DoorScr>().ChangeDoorState(); }

const ComponentType<DoorButtonScr> doorButtonScrType{
    "DoorButtonScr",
    {Field("doorButton", &DoorButtonScr::doorButton), Field("door", &DoorButtonScr::door)},
    {Operation("ChangeDoorA", &DoorButtonScr::ChangeDoorA)}};

}  // namespace dh
