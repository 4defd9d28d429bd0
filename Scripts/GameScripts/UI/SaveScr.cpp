#include "Scripts/GameScripts/UI/SaveScr.h"

#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/Player/HealthScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void SaveScr::Start() {
    LoadDifficulty();
    if (Scenes::ActiveIndex() != 0) savingInd->color = Color(1, 1, 1, 1);
}

void SaveScr::SaveDifficulty() {
    HealthScr& health = playerHealth->Require<HealthScr>();
    Difficulty rates;
    rates.damage = health.damage;
    rates.regen = health.healSpeed;
    SaveFileWriter file;
    file.Write(rates);
    file.Write(Number{});
    SaveFiles::EnsureDirectory();
    SaveFiles::Write(SaveFiles::kDifficulty, file);
}

void SaveScr::LoadDifficulty() {
    if (!SaveFiles::Exists(SaveFiles::kDifficulty)) return;
    auto file = SaveFiles::Open(SaveFiles::kDifficulty);
    if (!file) return;
    // Both records are read before anything is applied.
    auto rates = file->Read<Difficulty>();
    if (!rates || !file->SkipAny()) return;
    HealthScr& health = playerHealth->Require<HealthScr>();
    health.damage = rates->damage;
    health.healSpeed = rates->regen;
}

const ComponentType<SaveScr> saveScrType{
    "SaveScr",
    {Field("playerHealth", &SaveScr::playerHealth), Field("savingInd", &SaveScr::savingInd),
     Field("lastDoorOpened", &SaveScr::lastDoorOpened), Field("haveBook", &SaveScr::haveBook),
     Field("lvl3", &SaveScr::lvl3), Field("lvl1", &SaveScr::lvl1)},
    {Operation("SaveDifficulty", &SaveScr::SaveDifficulty), Operation("LoadDifficulty", &SaveScr::LoadDifficulty),
     Operation("GetBook", &SaveScr::GetBook), Operation("OpenLastDoor", &SaveScr::OpenLastDoor)}};

}  // namespace dh
