#include "Scripts/GameScripts/Objects/KeysStatesScr.h"

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListItem.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

void Unlock(const Ref<GameObject>& door) { door->Require<DoorScr>().close = false; }

}  // namespace

void KeysStatesScr::GetKey() {
    if (keyNum < 0 || keyNum > 6) return;
    // The key is found before anything changes, so a number the list does not hold unlocks nothing.
    GameObject& key = ListItem(Keys, keyNum, "keyNum", "Keys").Get();
    switch (keyNum) {
        case 0: case 2: case 4: Unlock(door1); break;
        case 1: case 5: Unlock(door2); break;
        case 3: Unlock(door3); break;
        // The last key opens no door of its own floor: the flag travels in the general save and
        // the top floor unlocks its last door when it is restored.
        case 6: canvas->Require<SaveScr>().OpenLastDoor(); break;
    }
    key.SetActive(false);
    keyButton->SetActive(false);
}

const ComponentType<KeysStatesScr> keysStatesScrType{
    "KeysStatesScr",
    {Field("Keys", &KeysStatesScr::Keys), Field("door1", &KeysStatesScr::door1), Field("door2", &KeysStatesScr::door2),
     Field("door3", &KeysStatesScr::door3), Field("keyButton", &KeysStatesScr::keyButton),
     Field("canvas", &KeysStatesScr::canvas), Field("keyNum", &KeysStatesScr::keyNum)},
    {Operation("GetKey", &KeysStatesScr::GetKey)}};

}  // namespace dh
