/*
 * Raises the stairs prompt for the player and hands the next floor the place where he is to
 * appear. The point goes into PlayerInfoScr on entry and again just before the scene change.
 */
#include "Scripts/GameScripts/Triggers/Floor0TriggerScr.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "Scripts/GameScripts/UI/PlayerInfoScr.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void Floor0TriggerScr::OnTriggerEnter(Collider& other) {
    // The mark depends on the running scene and not on who entered; in a scene with another index
    // the volume still works the prompt but leaves lvl1 alone.
    if (Scenes::ActiveIndex() == 1) canvas->Require<SaveScr>().lvl1 = true;
    if (prompt::ByName(other)) {
        stairButt->SetActive(true);
        WriteArrivalPoint();
    }
}

// Any body leaving hides the prompt, even while the player is still inside.
void Floor0TriggerScr::OnTriggerExit(Collider&) { stairButt->SetActive(false); }

void Floor0TriggerScr::Load0Level() {
    WriteArrivalPoint();
    Scenes::Load(3);
}

// Pos picks the triple: 0 copies PosX1, PosY1, PosZ1 and 1 copies PosX2, PosY2, PosZ2. With
// another value neither branch runs and the PlayerInfoScr keeps the point it had.
void Floor0TriggerScr::WriteArrivalPoint() {
    PlayerInfoScr& info = playerInfo->Require<PlayerInfoScr>();
    if (Pos == 0) {
        info.tpPosX = PosX1;
        info.tpPosY = PosY1;
        info.tpPosZ = PosZ1;
    }
    if (Pos == 1) {
        info.tpPosX = PosX2;
        info.tpPosY = PosY2;
        info.tpPosZ = PosZ2;
    }
}

const ComponentType<Floor0TriggerScr> floor0TriggerScrType{
    "Floor0TriggerScr",
    {Field("stairButt", &Floor0TriggerScr::stairButt), Field("canvas", &Floor0TriggerScr::canvas),
     Field("playerInfo", &Floor0TriggerScr::playerInfo), Field("Pos", &Floor0TriggerScr::Pos),
     Field("PosX1", &Floor0TriggerScr::PosX1), Field("PosY1", &Floor0TriggerScr::PosY1),
     Field("PosZ1", &Floor0TriggerScr::PosZ1), Field("PosX2", &Floor0TriggerScr::PosX2),
     Field("PosY2", &Floor0TriggerScr::PosY2), Field("PosZ2", &Floor0TriggerScr::PosZ2)},
    {Operation("Load0Level", &Floor0TriggerScr::Load0Level)}};

}  // namespace dh
