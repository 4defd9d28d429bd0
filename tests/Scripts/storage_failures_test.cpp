// What the player meets when the storage refuses: a save or a new game that could not be written
// says so and changes none of the old files; files that are not saves of ours (huge, a pipe,
// damaged values) are refused without hanging, exhausting memory or breaking the floor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"
#include "Scripts/GameScripts/Menu/MenuScr.h"
#include "Scripts/GameScripts/Objects/PaintsPartsScr.h"
#include "Scripts/GameScripts/UI/TipsScr.h"
#include "Scripts/Player/HealthScr.h"
#include "tests/Scripts/SaveFloors.h"

namespace dh {
namespace {

using ::testing::HasSubstr;

// A fading tip added to the running scene, the way a scene file would hold one.
TipsScr& AddTip(Scene& scene) {
    GameObject& object = scene.CreateObject("StorageTip");
    TipsScr& tip = object.AddComponent<TipsScr>();
    tip.img = &object.AddComponent<Image>();
    tip.txt = &object.AddComponent<Text>();
    return tip;
}

bool LogHas(const Engine& engine, const std::string& text) {
    for (const std::string& line : engine.log.Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class StorageFailuresTest : public test::SaveFloorsFixture {
protected:
    std::vector<std::vector<uint8_t>> AllFiles() const {
        std::vector<std::vector<uint8_t>> files{Bytes(SaveFiles::kDifficulty), Bytes(SaveFiles::kGeneral)};
        for (const char* floor : SaveFiles::kFloor) files.push_back(Bytes(floor));
        return files;
    }
    // An old game in progress on the first floor: all five files exist and none is empty.
    void SaveAnOldGame() {
        EnterFloor(1);
        FieldComponent<HealthScr>("playerHealth").damage = 120;
        Saver().Save();
        for (const char* floor : SaveFiles::kFloor)
            if (Bytes(floor).empty()) WriteBytes(floor, test::Bytes("old snapshot"));
    }
    MenuScr& EnterMenu() {
        EXPECT_TRUE(engine->LoadNow(0)) << engine->LastLoadError();
        engine->Frame();
        return *engine->CurrentScene().FindFirst<MenuScr>();
    }
};

struct Refusal {
    const char* name;
    std::function<void()> inject;
    const char* tip;
    const char* logged;
};

const std::vector<Refusal>& Refusals() {
    static const std::vector<Refusal> cases = {
        {"read-only storage", [] { WriteFault::FailOpensForTesting(EROFS); }, "Could not save: the storage is read-only",
         "the storage is read-only"},
        {"full device", [] { WriteFault::FailWritesAfterForTesting(10); }, "Could not save: the storage is full",
         "the storage is full"},
        {"no permission", [] { WriteFault::FailOpensForTesting(EACCES); }, "Could not save: the storage is read-only",
         "the storage is read-only"},
    };
    return cases;
}

TEST_F(StorageFailuresTest, ARefusedNewGameChangesNoFileAndSaysSo) {
    SaveAnOldGame();
    const auto before = AllFiles();
    for (const Refusal& refusal : Refusals()) {
        SCOPED_TRACE(refusal.name);
        MenuScr& menu = EnterMenu();
        TipsScr& tip = AddTip(engine->CurrentScene());
        menu.storageTip = &tip;
        refusal.inject();
        menu.NormalDifficulty();
        WriteFault::ResetForTesting();
        engine->Frame();

        EXPECT_EQ(engine->CurrentScene().buildIndex, 0) << "the new game started on a storage that refused it";
        EXPECT_EQ(AllFiles(), before);
        EXPECT_EQ(tip.txt->text, refusal.tip);
        EXPECT_TRUE(LogHas(*engine, std::string("could not save a new game: ") + refusal.logged));
    }
    // With the storage back, the same choice resets everything and starts the first floor.
    MenuScr& menu = EnterMenu();
    menu.NormalDifficulty();
    engine->Frame();
    EXPECT_EQ(engine->CurrentScene().buildIndex, 1);
    EXPECT_FALSE(SaveFiles::Exists(SaveFiles::kGeneral));
    for (const char* floor : SaveFiles::kFloor) EXPECT_TRUE(SaveFiles::Exists(floor) && Bytes(floor).empty()) << floor;
    EXPECT_NE(Bytes(SaveFiles::kDifficulty), before[0]);
}

TEST_F(StorageFailuresTest, ARefusedSaveKeepsTheOldFilesAndShowsWhyInPlaceOfTheSavingSign) {
    SaveAnOldGame();
    const auto before = AllFiles();
    for (const Refusal& refusal : Refusals()) {
        SCOPED_TRACE(refusal.name);
        TipsScr& tip = AddTip(engine->CurrentScene());
        Saver().storageTip = &tip;
        Saver().savingInd->color.a = 0;
        FieldComponent<FlashlightScr>("flashLight").battTime += 1;  // something new to save
        engine->log.Clear();
        refusal.inject();
        Saver().Save();
        WriteFault::ResetForTesting();

        EXPECT_EQ(AllFiles(), before);
        EXPECT_EQ(tip.txt->text, refusal.tip);
        EXPECT_EQ(Saver().savingInd->color.a, 0) << "the saving sign flashed for a save that failed";
        EXPECT_TRUE(LogHas(*engine, std::string("could not save Saves/SaveLvl1.dat: ") + refusal.logged));
    }
}

TEST_F(StorageFailuresTest, ASavesFolderThatIsAFileRefusesTheSaveWithoutACrash) {
    EnterFloor(1);
    std::filesystem::remove_all(SaveFiles::Path(SaveFiles::kDirectory));
    std::ofstream(SaveFiles::Path(SaveFiles::kDirectory)) << "not a folder";
    TipsScr& tip = AddTip(engine->CurrentScene());
    Saver().storageTip = &tip;
    Saver().Save();
    EXPECT_EQ(tip.txt->text, "Could not save: a file is in the way of the Saves folder");
    // Continue and the restore read nothing from it, and say nothing alarming.
    EnterFloor(1);
    EXPECT_EQ(SaveFiles::SavedSceneIndex(), std::nullopt);
}

TEST_F(StorageFailuresTest, HugeAndNonRegularSaveFilesAreRefusedUnread) {
    EnterFloor(1);
    const float sceneDamage = FieldComponent<HealthScr>("playerHealth").damage;
    ASSERT_TRUE(SaveFiles::EnsureDirectory());
    // Sparse: a 3 GB general save and a 40 GB difficulty file that take no room on the disk.
    for (auto [file, size] : {std::pair{SaveFiles::kGeneral, 3ull << 30}, std::pair{SaveFiles::kDifficulty, 40ull << 30}}) {
        ASSERT_EQ(::truncate((std::ofstream(SaveFiles::Path(file)), SaveFiles::Path(file)).c_str(),
                             static_cast<off_t>(size)),
                  0);
    }
    EnterFloor(1);  // the start handler reads the difficulty file: no bad_alloc, the rates the scene set
    EXPECT_EQ(FieldComponent<HealthScr>("playerHealth").damage, sceneDamage);
    EXPECT_EQ(SaveFiles::SavedSceneIndex(), std::nullopt);
    EXPECT_TRUE(LogHas(*engine, "cannot read Saves/SaveDif.dat: the file is larger than any the game writes"));

    // A pipe in place of the difficulty file would block the first scene start until a writer came.
    std::filesystem::remove(SaveFiles::Path(SaveFiles::kDifficulty));
    ASSERT_EQ(::mkfifo(SaveFiles::Path(SaveFiles::kDifficulty).c_str(), 0600), 0);
    EnterFloor(1);
    EXPECT_TRUE(LogHas(*engine, "cannot read Saves/SaveDif.dat: it is not a plain file"));
}

TEST_F(StorageFailuresTest, DamagedValuesInTheSaveKeepTheScenesOwn) {
    EnterFloor(1);
    const Vector3 scenePosition = FieldObject("player").transform.Position();
    const float sceneCharge = FieldComponent<FlashlightScr>("flashLight").battTime;
    Saver().Save();

    // The general save rewritten with a negative battery count, a charge that is not a number and a
    // negative fragment count; the snapshot with a player position that is not a number.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SaveFileWriter general;
    general.Write(Object{});
    general.Write(FlashLight{-3, nan, true});
    general.Write(Number{1});
    general.Write(NotesStates{});
    general.Write(Number{-2});
    general.Write(Object{});
    general.Write(Position{nan, 0, 0});
    general.Write(Object{});
    general.Write(Object{});
    general.Write(Object{});
    general.Write(DoorState{});
    WriteBytes(SaveFiles::kGeneral, general.Bytes());
    // Records are separate streams, so the player's position (the tenth) is swapped byte for byte.
    const std::vector<uint8_t> whole = Bytes(SaveFiles::kFloor[0]);
    SaveFileReader snapshot(whole);
    for (int record = 0; record < 9; ++record) ASSERT_TRUE(snapshot.SkipAny());
    const std::size_t from = snapshot.Position();
    ASSERT_TRUE(snapshot.Read<Position>());
    SaveFileWriter nanPosition;
    nanPosition.Write(Position{nan, nan, nan});
    std::vector<uint8_t> damaged(whole.begin(), whole.begin() + static_cast<long>(from));
    damaged.insert(damaged.end(), nanPosition.Bytes().begin(), nanPosition.Bytes().end());
    damaged.insert(damaged.end(), whole.begin() + static_cast<long>(snapshot.Position()), whole.end());
    WriteBytes(SaveFiles::kFloor[0], damaged);

    EnterFloor(1);
    EXPECT_EQ(FieldComponent<FlashlightScr>("flashLight").battaries, 0);
    EXPECT_EQ(FieldComponent<FlashlightScr>("flashLight").battTime, sceneCharge);
    EXPECT_EQ(FieldComponent<PaintsPartsScr>("paintPartsInfo").parts, 0);
    EXPECT_TRUE(std::isfinite(FieldObject("player").transform.Position().x));
    EXPECT_EQ(FieldObject("player").transform.Position(), scenePosition);

    // A general save that names a scene that is no floor: Continue stays on the menu.
    general = SaveFileWriter();
    general.Write(Object{});
    general.Write(FlashLight{1, 60, true});
    general.Write(Number{99});
    WriteBytes(SaveFiles::kGeneral, general.Bytes());
    EXPECT_EQ(SaveFiles::SavedSceneIndex(), std::nullopt);
}

TEST(StoragePreferences, APreferencesFileOfWrongTypesGivesTheDefaultsAndOneLogLine) {
    test::TempDirectory data;
    std::ofstream(data.Path("prefs.json")) << R"({"ints": {"quality": "high"}})";
    Engine engine(EngineConfig{DARKHOUSE_SCENE_DIR, data.Path(""), 0});
    EXPECT_EQ(engine.Prefs().GetInt("quality", 3), 3);
    ASSERT_EQ(engine.log.Lines().size(), 1u);
    EXPECT_THAT(engine.log.Lines()[0], HasSubstr("preferences ignored, using the defaults: "));
    EXPECT_THAT(engine.log.Lines()[0], HasSubstr("\"quality\" in \"ints\" is not an integer"));
}

}  // namespace
}  // namespace dh
