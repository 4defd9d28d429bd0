#include "Scripts/GameScripts/Triggers/PaintTriggerScr1.h"

#include "Scripts/GameScripts/Objects/PaintsPartsScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

constexpr int kFragmentsNeeded = 2;

}  // namespace

// The restore may set `full`, so the picture follows the flag rather than the moment it changed.
void PaintTriggerScr1::Update() { paint->SetMaterial(full ? paintFull : paintNotFull); }

void PaintTriggerScr1::OnTriggerEnter(Collider& other) {
    if (prompt::ByName(other) && playerInfo->Require<PaintsPartsScr>().parts == kFragmentsNeeded)
        paintButt->SetActive(true);
}

// Leaving hides the prompt whatever the count, also when it never came up.
void PaintTriggerScr1::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) paintButt->SetActive(false);
}

void PaintTriggerScr1::DeleteParts() {
    playerInfo->Require<PaintsPartsScr>().parts = 0;
    full = true;
}

const ComponentType<PaintTriggerScr1> paintTriggerScr1Type{
    "PaintTriggerScr1",
    {Field("paint", &PaintTriggerScr1::paint), Field("paintButt", &PaintTriggerScr1::paintButt),
     Field("playerInfo", &PaintTriggerScr1::playerInfo), Field("paintNotFull", &PaintTriggerScr1::paintNotFull),
     Field("paintFull", &PaintTriggerScr1::paintFull), Field("full", &PaintTriggerScr1::full)},
    {Operation("DeleteParts", &PaintTriggerScr1::DeleteParts)}};

}  // namespace dh
