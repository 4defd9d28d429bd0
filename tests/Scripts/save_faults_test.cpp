// A save that the device cuts short, or a process killed in the middle of saving, never costs the
// player the last good save: every file is the old one or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"
#include "Scripts/Player/HealthScr.h"
#include "tests/Scripts/SaveFloors.h"

namespace dh {
namespace {

const char* const kFiles[3] = {SaveFiles::kFloor[0], SaveFiles::kGeneral, SaveFiles::kDifficulty};

class SaveFaultsTest : public test::SaveFloorsFixture {
protected:
    std::vector<std::vector<uint8_t>> Files() const {
        std::vector<std::vector<uint8_t>> files;
        for (const char* f : kFiles) files.push_back(Bytes(f));
        return files;
    }
    void Restore(const std::vector<std::vector<uint8_t>>& files) {
        for (int i = 0; i < 3; ++i) WriteBytes(kFiles[i], files[i]);
    }
    // A state whose three files all differ from the first save's.
    void ChangeEverySavedFile() {
        FieldObject("batt1").SetActive(!FieldObject("batt1").activeSelf());
        FieldComponent<FlashlightScr>("flashLight").battTime += 10;
        FieldComponent<HealthScr>("playerHealth").damage += 1;
    }
};

TEST_F(SaveFaultsTest, AFullDeviceAtAnyRecordLeavesEachFileOldOrNewAndWhole) {
    ASSERT_NO_FATAL_FAILURE(EnterFloor(1));
    Saver().Save();
    const auto before = Files();
    ChangeEverySavedFile();
    Saver().Save();
    const auto after = Files();
    for (int i = 0; i < 3; ++i) ASSERT_NE(before[i], after[i]) << kFiles[i];
    Restore(before);

    // The device fills up at every record boundary of the three files, written one after another.
    std::vector<std::size_t> boundaries;
    std::size_t offset = 0;
    for (int i = 0; i < 3; ++i) {
        SaveFileReader reader(after[i]);
        boundaries.push_back(offset);
        while (reader.SkipAny()) boundaries.push_back(offset + reader.Position());
        ASSERT_TRUE(reader.AtEnd());
        offset += after[i].size();
    }
    boundaries.push_back(offset - 1);
    ASSERT_EQ(boundaries.size(), 3 + 36 + 11 + 2 + 1u);

    for (std::size_t room : boundaries) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        WriteFault::FailWritesAfterForTesting(room);
        Saver().Save();
        WriteFault::ResetForTesting();
        const auto now = Files();
        std::size_t written = 0;
        for (int i = 0; i < 3; ++i) {
            written += after[i].size();
            // Files are written in order and a failure ends the save, so a file is new only
            // when it and every file before it fitted.
            EXPECT_EQ(now[i], room >= written ? after[i] : before[i]) << kFiles[i];
        }
        EXPECT_EQ(test::TempDirectory::ListNames(SaveFiles::Path(SaveFiles::kDirectory)),
                  (std::vector<std::string>{"Save.dat", "SaveDif.dat", "SaveLvl1.dat"}))
            << "a temporary file was left behind";
        Restore(before);
    }

    WriteFault::FailRenamesForTesting(true);
    Saver().Save();
    WriteFault::ResetForTesting();
    EXPECT_EQ(Files(), before);
}

// The child saves the first floor again and again, changing it each time, and reports every
// finished save through the pipe; it never returns.
[[noreturn]] void SaveForever(const std::string& dataDir, int reportFd) {
    Engine engine(EngineConfig{DARKHOUSE_SCENE_DIR, dataDir, 0});
    if (!engine.LoadNow(1)) ::_exit(2);
    engine.Frame();
    SaveScr* save = engine.CurrentScene().FindFirst<SaveScr>();
    FlashlightScr* light = engine.CurrentScene().FindFirst<FlashlightScr>();
    if (!save || !light) ::_exit(3);
    for (int i = 0;; ++i) {
        light->battTime = static_cast<float>(i);
        light->battaries = i % 7;
        save->player->transform.localPosition.x += 0.01f;
        save->Save();
        char done = 1;
        if (::write(reportFd, &done, 1) != 1) ::_exit(4);
    }
}

TEST_F(SaveFaultsTest, KillingTheProcessWhileItSavesNeverLeavesAnUnreadableFile) {
    const std::size_t sizes[3] = {2272 + 36 * kSaveLibraryName.size(), 753 + 11 * kSaveLibraryName.size(),
                                  127 + 2 * kSaveLibraryName.size()};
    const std::size_t counts[3] = {36, 11, 2};
    std::mt19937 random(7);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(data.Path("data"), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Let the child finish a few saves (the first round at least one, so the files exist), then
        // kill it wherever it is in the next one.
        const int saves = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < saves; ++i) {
            char done;
            ASSERT_EQ(::read(pipeFds[0], &done, 1), 1) << "the saving child died";
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        EXPECT_TRUE(WIFSIGNALED(status));

        for (int i = 0; i < 3; ++i) {
            const std::vector<uint8_t> bytes = Bytes(kFiles[i]);
            EXPECT_EQ(bytes.size(), sizes[i]) << kFiles[i];
            SaveFileReader reader(bytes);
            std::size_t records = 0;
            while (reader.SkipAny()) ++records;
            EXPECT_TRUE(reader.AtEnd()) << kFiles[i] << ": " << reader.Error();
            EXPECT_EQ(records, counts[i]) << kFiles[i];
        }
        // The next start clears whatever unfinished temporary file the kill left beside them.
        Engine next(EngineConfig{DARKHOUSE_SCENE_DIR, data.Path("data"), 0});
        EXPECT_EQ(test::TempDirectory::ListNames(data.Path("data/Saves")),
                  (std::vector<std::string>{"Save.dat", "SaveDif.dat", "SaveLvl1.dat"}));
    }
}

}  // namespace
}  // namespace dh
