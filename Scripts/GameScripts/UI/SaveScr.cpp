#include "Scripts/GameScripts/UI/SaveScr.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"
#include "Scripts/GameScripts/Objects/PaintsPartsScr.h"
#include "Scripts/GameScripts/UI/FloorSnapshot.h"
#include "Scripts/GameScripts/UI/NotesUIScr.h"
#include "Scripts/GameScripts/UI/PlayerInfoScr.h"
#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/GameScripts/UI/TipsScr.h"
#include "Scripts/Player/HealthScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// A battery's full charge in seconds; no saved charge is above it.
constexpr float kFullCharge = 120.0f;

// The fixed arrival point on the first floor, coming down from the third.
constexpr Vector3 kFirstFloorLanding{16.14f, 1.345f, -30.649f};

// The general save's records, read whole before any of it is applied.
struct GeneralSave {
    Object doctor;
    FlashLight flashlight;
    NotesStates notes;
    Number parts;
    Position landing;
    Object lvl3, lvl1, haveBook;
    DoorState lastDoor;
};

std::optional<GeneralSave> ReadGeneral(SaveFileReader& file) {
    auto doctor = file.Read<Object>();
    auto flashlight = file.Read<FlashLight>();
    file.SkipAny();  // the scene index: only the reload uses it
    auto notes = file.Read<NotesStates>();
    auto parts = file.Read<Number>();
    file.SkipAny();  // the book flag's first copy, kept for the format
    auto landing = file.Read<Position>();
    auto lvl3 = file.Read<Object>();
    auto lvl1 = file.Read<Object>();
    auto haveBook = file.Read<Object>();
    auto lastDoor = file.Read<DoorState>();
    // The reader fails for good at its first bad record, so the last read tells for all of them.
    if (!lastDoor) return std::nullopt;
    return GeneralSave{*doctor, *flashlight, *notes, *parts, *landing, *lvl3, *lvl1, *haveBook, *lastDoor};
}

}  // namespace

void SaveScr::Start() {
    LoadDifficulty();
    if (Scenes::ActiveIndex() != 0) {
        savingInd->color = Color(1, 1, 1, 1);
        Load();
    }
}

SaveFileWriter SaveScr::CaptureGeneral() const {
    const FlashlightScr& light = flashLight->Require<FlashlightScr>();
    const NotesUIScr& notes = Notes->Require<NotesUIScr>();
    const PlayerInfoScr& landing = playerPos3Fl->Require<PlayerInfoScr>();
    SaveFileWriter file;
    file.Write(Object{doctor->activeSelf()});
    file.Write(FlashLight{light.battaries, light.battTime, light.flashlightOn});
    file.Write(Number{Scenes::ActiveIndex()});
    file.Write(NotesStates{notes.ActiveNote1, notes.ActiveNote2, notes.ActiveNote3, notes.ActiveNote4,
                           notes.ActiveNote5, notes.ActiveNote6});
    file.Write(Number{paintPartsInfo->Require<PaintsPartsScr>().parts});
    file.Write(Object{haveBook});
    file.Write(Position{landing.tpPosX, landing.tpPosY, landing.tpPosZ});
    file.Write(Object{lvl3});
    file.Write(Object{lvl1});
    file.Write(Object{haveBook});
    file.Write(DoorState{false, lastDoorOpened});
    return file;
}

void SaveScr::Save() {
    const int scene = Scenes::ActiveIndex();
    const char* floorFile = FloorFile(scene);
    FileResult saved;
    if (floorFile) {
        Log::Write("save lvl " + std::to_string(scene));
        SaveFileWriter snapshot;
        for (const SnapshotSlot& slot : FloorTable(scene)) CaptureSlot(*this, slot, snapshot);
        // The new snapshot replaces the old one in one step, so a failed write keeps the last save.
        saved = SaveFiles::Write(floorFile, snapshot);
    }
    if (saved) {
        SaveFileWriter general = CaptureGeneral();
        Log::Write("SAVE");
        saved = SaveFiles::Write(SaveFiles::kGeneral, general);
    }
    if (saved) saved = WriteDifficulty();
    // The indicator says "saved" only when every file is; a refused save says so instead of
    // flashing the same sign as one that worked.
    if (!saved) ShowStorageTip(storageTip, saved.error);
    else if (floorFile) savingInd->color = Color(1, 1, 1, 1);
}

void ShowStorageTip(const Ref<TipsScr>& tip, FileError error) {
    TipsScr* shown = tip.TryGet();
    if (!shown) return;
    shown->txt->text = SaveFiles::FailureTip(error);
    shown->Unfade();
}

void SaveScr::Load() {
    const int scene = Scenes::ActiveIndex();
    auto generalFile = SaveFiles::Open(SaveFiles::kGeneral);  // nothing when there is no general save
    if (!generalFile) return;
    auto general = ReadGeneral(*generalFile);
    if (!general) return;

    doctor->SetActive(general->doctor.active);
    FlashlightScr& light = flashLight->Require<FlashlightScr>();
    // A count below zero or a charge that is not a number can only come from a damaged file; the
    // nearest sound value is kept instead of a flashlight that can never be refilled.
    light.battaries = std::max(0, general->flashlight.battCount);
    if (std::isfinite(general->flashlight.battTime))
        light.battTime = std::clamp(general->flashlight.battTime, 0.0f, kFullCharge);
    light.flashlightOn = general->flashlight.flState;
    NotesUIScr& notes = Notes->Require<NotesUIScr>();
    notes.ActiveNote1 = general->notes.activeNote1;
    notes.ActiveNote2 = general->notes.activeNote2;
    notes.ActiveNote3 = general->notes.activeNote3;
    notes.ActiveNote4 = general->notes.activeNote4;
    notes.ActiveNote5 = general->notes.activeNote5;
    notes.ActiveNote6 = general->notes.activeNote6;
    paintPartsInfo->Require<PaintsPartsScr>().parts = std::max(0, general->parts.Num);
    lvl3 = general->lvl3.active;
    lvl1 = general->lvl1.active;
    haveBook = general->haveBook.active;
    lastDoorOpened = general->lastDoor.closed;

    // A floor not saved since the new game (no snapshot, or the empty one a new game leaves) has
    // nothing to restore, but its arrival is placed all the same and its landing mark used up:
    // kept, it would send every later reload of this first visit back to the landing, whatever
    // the save found (the quiet room's trap shut and locked with the player outside it).
    auto snapshot = FloorFile(scene) ? SaveFiles::Open(FloorFile(scene)) : std::nullopt;
    if (snapshot && !snapshot->AtEnd()) {
        std::span<const SnapshotSlot> table = FloorTable(scene);
        std::vector<SnapshotRecord> records;
        records.reserve(table.size());
        for (const SnapshotSlot& slot : table) {
            auto record = ReadSlot(slot, *snapshot);
            if (!record) return;  // a short or broken snapshot leaves the floor as the scene built it
            records.push_back(*record);
        }
        for (std::size_t i = 0; i < table.size(); ++i) ApplySlot(*this, table[i], records[i]);
        Log::Write("Lvl" + std::to_string(scene) + " Loaded");
    }

    // The arrival on a staircase landing, after the snapshot has put the player where the floor was saved.
    const Position& landing = general->landing;
    if (scene == 3 && lvl1) {
        if (std::isfinite(landing.PosX) && std::isfinite(landing.PosY) && std::isfinite(landing.PosZ))
            player->transform.localPosition = {landing.PosX, landing.PosY, landing.PosZ};
        lvl3 = true;
        lvl1 = false;
    } else if (scene == 1 && lvl3) {
        player->transform.localPosition = kFirstFloorLanding;
        lvl3 = false;
        lvl1 = true;
    }
}

void SaveScr::LoadLevel() {
    auto scene = SaveFiles::SavedSceneIndex();
    if (!scene) return;
    Log::Write("Closed");
    Scenes::Load(*scene);
}

SaveFileWriter SaveScr::DifficultyRecords() const {
    const HealthScr& health = playerHealth->Require<HealthScr>();
    SaveFileWriter file;
    file.Write(Difficulty{health.damage, health.healSpeed});
    file.Write(Number{});
    return file;
}

FileResult SaveScr::WriteDifficulty() { return SaveFiles::Write(SaveFiles::kDifficulty, DifficultyRecords()); }

void SaveScr::LoadDifficulty() {
    auto file = SaveFiles::Open(SaveFiles::kDifficulty);
    if (!file) return;
    // Both records are read before anything is applied.
    auto rates = file->Read<Difficulty>();
    if (!rates || !file->SkipAny()) return;
    if (!std::isfinite(rates->damage) || !std::isfinite(rates->regen)) return;
    HealthScr& health = playerHealth->Require<HealthScr>();
    health.damage = rates->damage;
    health.healSpeed = rates->regen;
}

const ComponentType<SaveScr> saveScrType{
    "SaveScr",
    {Field("player", &SaveScr::player), Field("flashLight", &SaveScr::flashLight), Field("doctor", &SaveScr::doctor),
     Field("door1S", &SaveScr::door1S), Field("door2S", &SaveScr::door2S), Field("door3S", &SaveScr::door3S),
     Field("door4S", &SaveScr::door4S), Field("door5S", &SaveScr::door5S), Field("door6S", &SaveScr::door6S),
     Field("door7S", &SaveScr::door7S), Field("door8S", &SaveScr::door8S), Field("door9S", &SaveScr::door9S),
     Field("batt1", &SaveScr::batt1), Field("batt2", &SaveScr::batt2), Field("batt3", &SaveScr::batt3),
     Field("batt4", &SaveScr::batt4), Field("trigg1", &SaveScr::trigg1), Field("trigg2", &SaveScr::trigg2),
     Field("paint1", &SaveScr::paint1), Field("paint2", &SaveScr::paint2), Field("note1", &SaveScr::note1),
     Field("note2", &SaveScr::note2), Field("note3", &SaveScr::note3), Field("Notes", &SaveScr::Notes),
     Field("key1", &SaveScr::key1), Field("key2", &SaveScr::key2), Field("key3", &SaveScr::key3),
     Field("paintPart", &SaveScr::paintPart), Field("paintPartsInfo", &SaveScr::paintPartsInfo),
     Field("bookShelfWithoutBook", &SaveScr::bookShelfWithoutBook), Field("safeDoor", &SaveScr::safeDoor),
     Field("Obj15Up", &SaveScr::Obj15Up), Field("body1", &SaveScr::body1), Field("body2", &SaveScr::body2),
     Field("body3", &SaveScr::body3), Field("body4", &SaveScr::body4), Field("body5", &SaveScr::body5),
     Field("body6", &SaveScr::body6), Field("bookObj", &SaveScr::bookObj), Field("playerPos3Fl", &SaveScr::playerPos3Fl),
     Field("paint1F", &SaveScr::paint1F), Field("playerHealth", &SaveScr::playerHealth),
     Field("clockT", &SaveScr::clockT), Field("pianoT", &SaveScr::pianoT), Field("pin1T", &SaveScr::pin1T),
     Field("obj15Col", &SaveScr::obj15Col), Field("puzzleCol", &SaveScr::puzzleCol),
     Field("key1col", &SaveScr::key1col), Field("key2col", &SaveScr::key2col),
     Field("safeDoorCol", &SaveScr::safeDoorCol), Field("savingInd", &SaveScr::savingInd),
     Field("lastDoorOpened", &SaveScr::lastDoorOpened), Field("haveBook", &SaveScr::haveBook),
     Field("lvl3", &SaveScr::lvl3), Field("lvl1", &SaveScr::lvl1), Field("storageTip", &SaveScr::storageTip)},
    {Operation("Save", &SaveScr::Save), Operation("Load", &SaveScr::Load), Operation("LoadLevel", &SaveScr::LoadLevel),
     Operation("Restart", &SaveScr::Restart), Operation("SaveDifficulty", &SaveScr::SaveDifficulty),
     Operation("LoadDifficulty", &SaveScr::LoadDifficulty), Operation("GetBook", &SaveScr::GetBook),
     Operation("OpenLastDoor", &SaveScr::OpenLastDoor)}};

}  // namespace dh
