/*
 * Marks the landing on the third floor, works the stairs prompt for the player and loads the
 * second floor on request. The mark is set on entry, so it is already in SaveScr when the prompt
 * can be pressed.
 */
#include "Scripts/GameScripts/Triggers/Floor2TriggerScr.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void Floor2TriggerScr::OnTriggerEnter(Collider& other) {
    if (Scenes::ActiveIndex() == 3) canvas->Require<SaveScr>().lvl3 = true;
    if (prompt::ByName(other)) stairsButton->SetActive(true);
}

void Floor2TriggerScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) stairsButton->SetActive(false);
}

// Only changes the scene: no arrival point is written on this staircase.
void Floor2TriggerScr::load2floor() { Scenes::Load(2); }

const ComponentType<Floor2TriggerScr> floor2TriggerScrType{
    "Floor2TriggerScr",
    {Field("stairsButton", &Floor2TriggerScr::stairsButton), Field("canvas", &Floor2TriggerScr::canvas)},
    {Operation("load2floor", &Floor2TriggerScr::load2floor)}};

}  // namespace dh
