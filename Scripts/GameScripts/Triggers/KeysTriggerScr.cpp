#include "Scripts/GameScripts/Triggers/KeysTriggerScr.h"

#include "Scripts/GameScripts/Objects/KeysStatesScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void KeysTriggerScr::OnTriggerStay(Collider& other) {
    if (!prompt::ByName(other)) return;
    keyButton->SetActive(true);
    // Last writer wins: with two keys in reach, the press takes the one whose step came last.
    keyStates->Require<KeysStatesScr>().keyNum = keyNum;
}

// Leaving keeps the registry's number; the prompt is down, so nothing reads it until a key
// volume writes again.
void KeysTriggerScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) keyButton->SetActive(false);
}

const ComponentType<KeysTriggerScr> keysTriggerScrType{
    "KeysTriggerScr",
    {Field("keyButton", &KeysTriggerScr::keyButton), Field("keyStates", &KeysTriggerScr::keyStates),
     Field("keyNum", &KeysTriggerScr::keyNum)}};

}  // namespace dh
