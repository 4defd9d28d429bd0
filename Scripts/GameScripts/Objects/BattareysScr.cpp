#include "Scripts/GameScripts/Objects/BattareysScr.h"

#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"
#include "Scripts/GameScripts/Objects/BatteriesStatesScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
constexpr float kMarkerDistance = 4;
}  // namespace

void BattareysScr::Update() {
    dist = Vector3::Distance(player->transform.Position(), transform->Position());
    point->SetActive(dist < kMarkerDistance);
}

void BattareysScr::OnTriggerEnter(Collider& other) {
    if (!prompt::ByName(other)) return;
    // Last entered wins: with two volumes overlapping, the press takes the one walked into last.
    batStates->Require<BatteriesStatesScr>().battNum = battNum;
    battteriesBut->SetActive(true);
}

// Leaving keeps the list's number; with the prompt down nothing reads it until a volume writes again.
void BattareysScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) battteriesBut->SetActive(false);
}

// The battery's object goes inactive, and an inactive volume raises no leave event: the list's
// press hides the prompt itself.
void BattareysScr::GetBattery() {
    ++flashlight->Require<FlashlightScr>().battaries;
    gameObject->SetActive(false);
}

const ComponentType<BattareysScr> battareysScrType{
    "BattareysScr",
    {Field("battNum", &BattareysScr::battNum), Field("player", &BattareysScr::player),
     Field("point", &BattareysScr::point), Field("battteriesBut", &BattareysScr::battteriesBut),
     Field("batStates", &BattareysScr::batStates), Field("flashlight", &BattareysScr::flashlight)},
    {Operation("GetBattery", &BattareysScr::GetBattery)}};

}  // namespace dh
