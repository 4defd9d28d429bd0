/*
 * Runs SaveScr in a small scene against a real difficulty file in a temporary directory. On the
 * way in, the file's Difficulty record sets damage and healSpeed on HealthScr, but only if a
 * second record can be read after it; on the way out, SaveDifficulty writes both rates back. Files
 * meant for the start of the scene must be written before Load, while later ones need a call to
 * LoadDifficulty. The last test leaves the engine out and checks how SaveFileReader skips records.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "Scripts/Player/HealthScr.h"
#include "engine/core/Engine.h"
#include "engine/platform/FileSystem.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

// A menu-like scene (index 0) with a save controller whose health component starts at 1 and 2.
class SaveScrTest : public ::testing::Test {
protected:
    // Declared before the engine, which takes its path from it and is destroyed first, while the
    // directory still exists.
    test::TempDirectory data;
    Engine engine{EngineConfig{DARKHOUSE_SCENE_DIR, data.Path("data"), 0}};

    // Write faults are set through static calls, not on this fixture, so one left armed by a test
    // that stops early could reach the next test.
    void TearDown() override { WriteFault::ResetForTesting(); }

    // The frame after loading lets the components start, which is when SaveScr reads the
    // difficulty file.
    void Load() {
        auto scene = nlohmann::json::parse(R"({"name": "saveTest", "objects": [
            {"name": "Health", "components": [{"type": "HealthScr", "damage": 1, "healSpeed": 2}]},
            {"name": "Canvas", "components": [{"type": "SaveScr", "playerHealth": "Health"}]}]})");
        ASSERT_TRUE(engine.LoadJsonNow(scene, "saveTest.json", 0)) << engine.LastLoadError();
        engine.Frame();
    }
    // Dereferences the search result unchecked, so Load must have succeeded first; the same holds
    // for Save().
    HealthScr& Health() { return *engine.CurrentScene().FindFirst<HealthScr>(); }
    SaveScr& Save() { return *engine.CurrentScene().FindFirst<SaveScr>(); }
    std::string DifficultyPath() const { return SaveFiles::Path(SaveFiles::kDifficulty); }
    void WriteDifficultyFile(const std::vector<uint8_t>& bytes) {
        // Loading the scene does not create this directory, so it has to be made before the first
        // write.
        ASSERT_TRUE(FileSystem::CreateDirectory(SaveFiles::Path(SaveFiles::kDirectory)));
        ASSERT_TRUE(FileSystem::WriteAtomic(DifficultyPath(), bytes));
    }
};

// A whole file is the Difficulty followed by a Number, the same bytes that SaveDifficulty is
// expected to write for these rates.
std::vector<uint8_t> DifficultyFile(float damage, float regen) {
    SaveFileWriter file;
    file.Write(Difficulty{damage, regen});
    file.Write(Number{});
    return file.Bytes();
}

TEST_F(SaveScrTest, StartAppliesTheDifficultyFile) {
    WriteDifficultyFile(DifficultyFile(120, 5));
    Load();
    EXPECT_EQ(Health().damage, 120);
    EXPECT_EQ(Health().healSpeed, 5);
}

TEST_F(SaveScrTest, LoadDifficultyLeavesTheRatesOnEveryFailure) {
    const std::vector<uint8_t> good = DifficultyFile(120, 5);
    const std::size_t first = RecordSize<Difficulty>();
    SaveFileWriter numberFirst;
    numberFirst.Write(Number{});
    numberFirst.Write(Difficulty{120, 5});
    SaveFileWriter secondGarbage;
    secondGarbage.Write(Difficulty{120, 5});

    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"empty file", {}},
        {"first record only", {good.begin(), good.begin() + first}},
        {"records swapped", numberFirst.Bytes()},
    };
    // A cut anywhere, in either record, is a failure; both records are read before any rate is set.
    for (std::size_t n = 1; n < good.size(); n += 7) cases.push_back({"cut at " + std::to_string(n), {good.begin(), good.begin() + n}});
    // The Difficulty is complete here, so only the three stray bytes after it can make the load
    // fail.
    auto garbage = secondGarbage.Bytes();
    garbage.insert(garbage.end(), {0x00, 0x01, 0x02});
    cases.push_back({"second record garbage", garbage});

    // No file exists yet, so the rates stay at the scene's 1 and 2. Each case expects those values
    // again, so nothing is reset between cases.
    Load();
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteDifficultyFile(bytes);
        Save().LoadDifficulty();
        EXPECT_EQ(Health().damage, 1);
        EXPECT_EQ(Health().healSpeed, 2);
    }
    // A missing file is a normal state: it changes no rate, and neither it nor the damaged files
    // above may log an engine error.
    FileSystem::Delete(DifficultyPath());
    Save().LoadDifficulty();
    EXPECT_EQ(Health().damage, 1);
    EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(SaveScrTest, TheSecondRecordMayBeOfAnyClass) {
    SaveFileWriter file;
    file.Write(Difficulty{70, 10});
    file.Write(NotesStates{});
    WriteDifficultyFile(file.Bytes());
    Load();
    // 70 instead of the scene's 1 shows that the file was accepted with a NotesStates in second
    // place.
    EXPECT_EQ(Health().damage, 70);
}

TEST_F(SaveScrTest, SaveDifficultyCreatesTheDirectoryAndWritesTheDocumentedBytes) {
    Load();
    ASSERT_FALSE(FileSystem::DirectoryExists(SaveFiles::Path(SaveFiles::kDirectory)));
    Health().damage = 70;
    Health().healSpeed = 10;
    Save().SaveDifficulty();
    EXPECT_EQ(FileSystem::ReadAll(DifficultyPath()), DifficultyFile(70, 10));
}

TEST_F(SaveScrTest, AFailedWriteLeavesTheOldFileWhole) {
    Load();
    // This first save holds the scene's rates, 1 and 2; damage then becomes 120 so that a second
    // save getting through would change the bytes.
    Save().SaveDifficulty();
    const auto before = FileSystem::ReadAll(DifficultyPath());
    Health().damage = 120;
    // The whole file takes 127 bytes plus two library names, so room for 40 runs out inside the
    // first record.
    WriteFault::FailWritesAfterForTesting(40);
    Save().SaveDifficulty();
    WriteFault::ResetForTesting();
    EXPECT_EQ(FileSystem::ReadAll(DifficultyPath()), before);
    // Now all bytes can be written and only the final rename fails, the other point at which the
    // old file must survive.
    WriteFault::FailRenamesForTesting(true);
    Save().SaveDifficulty();
    WriteFault::ResetForTesting();
    EXPECT_EQ(FileSystem::ReadAll(DifficultyPath()), before);
    // No temporary file is left beside the save.
    EXPECT_EQ(test::TempDirectory::ListNames(SaveFiles::Path(SaveFiles::kDirectory)),
              std::vector<std::string>{"SaveDif.dat"});
}

TEST(SaveFileReader, SkipAnyPassesOverEveryRecordClassAndRejectsGarbage) {
    SaveFileWriter file;
    file.Write(Difficulty{});
    file.Write(Object{});
    file.Write(DoorState{});
    file.Write(Number{});
    file.Write(Position{});
    file.Write(Rotation{});
    file.Write(FlashLight{});
    file.Write(NotesStates{});
    file.Write(Number{42});
    SaveFileReader reader(file.Bytes());
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(reader.SkipAny()) << i;
    // Reading the exact value after eight skips shows that each skip stopped right at the end of
    // its record.
    EXPECT_EQ(reader.Read<Number>(), Number{42});
    EXPECT_TRUE(reader.AtEnd());
    // Skipping at the end also counts as a failure, so a loop over SkipAny has to ask AtEnd
    // whether the file was read whole.
    EXPECT_FALSE(reader.SkipAny());
    EXPECT_TRUE(reader.Failed());

    auto bytes = file.Bytes();
    bytes[RecordSize<Difficulty>() + 40] ^= 0xFF;  // inside the Object record's header
    SaveFileReader broken(bytes);
    EXPECT_TRUE(broken.SkipAny());
    EXPECT_FALSE(broken.SkipAny());
    // The error gives the start of the record that failed, 73 plus the library name's length, not
    // the flipped byte 40 further on.
    EXPECT_NE(broken.Error().find("offset " + std::to_string(RecordSize<Difficulty>())), std::string::npos)
        << broken.Error();
}

}  // namespace
}  // namespace dh
