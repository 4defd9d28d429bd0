#include "Scripts/GameScripts/Triggers/KeysTriggerScr.h"

#include <stdexcept>

#include "Scripts/GameScripts/Objects/KeysStatesScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void KeysTriggerScr::OnTriggerStay(Collider& other) {
    if (!prompt::ByName(other)) return;
    keyButton->SetActive(true);
    auto* registry = keyStates->GetComponent<KeysStatesScr>();
    if (!registry) throw std::runtime_error("object \"" + keyStates->Path() + "\" has no KeysStatesScr");
    // Last writer wins: with two keys in reach, the press takes the one whose step came last.
    registry->keyNum = keyNum;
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
