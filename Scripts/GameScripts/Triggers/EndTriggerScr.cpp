/*
 * Turns the ending's prompt on and off with the player's presence in the volume; nothing here ends
 * the game, which is left to the prompt.
 */
#include "Scripts/GameScripts/Triggers/EndTriggerScr.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void EndTriggerScr::OnTriggerEnter(Collider& other) {
    if (prompt::ByName(other)) endButt->SetActive(true);
}

void EndTriggerScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) endButt->SetActive(false);
}

const ComponentType<EndTriggerScr> endTriggerScrType{"EndTriggerScr", {Field("endButt", &EndTriggerScr::endButt)}};

}  // namespace dh
