/*
 * Runs the file layer against a real temporary directory and makes chosen system steps fail
 * through WriteFault. The recurring promise is that a write either replaces the target completely
 * or leaves the old content, with no temporary file beside it; AtomicBatch extends this to several
 * files. That is why tests check the directory listing as well as the content. Other tests cover
 * reading, directories, the sweep of leftover temporaries and the change listener.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "TempDirectory.h"

namespace dh {
namespace {

using test::Bytes;

class FileSystemTest : public ::testing::Test {
protected:
    // Fault settings are static and would leak into the next test. Several tests end with a fault
    // still set, and TearDown also runs after a failed ASSERT, so the reset belongs here.
    void TearDown() override { WriteFault::ResetForTesting(); }

    test::TempDirectory dir;
};

// The second content is shorter on purpose: any rest of the first one would show up behind
// "short".
TEST_F(FileSystemTest, WriteAtomicCreatesThenReplacesAndLeavesOnlyTheTarget) {
    const std::string path = dir.Path("Save.dat");
    ASSERT_TRUE(FileSystem::WriteAtomic(path, Bytes("a much longer first content")));
    ASSERT_TRUE(FileSystem::WriteAtomic(path, Bytes("short")));

    EXPECT_EQ(FileSystem::ReadAll(path), Bytes("short"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Save.dat"});
}

TEST_F(FileSystemTest, DeviceFullAtAnyByteKeepsTheOldFileAndNoTemporary) {
    // 16 bytes long, so limits 0 to 15 each cut the write short at a different byte, once with an
    // old file and once without.
    const std::vector<uint8_t> next = Bytes("new save bytes!!");
    for (bool hadOldFile : {true, false}) {
        for (std::size_t limit = 0; limit < next.size(); ++limit) {
            SCOPED_TRACE("old file " + std::to_string(hadOldFile) + ", fails after " + std::to_string(limit));
            const std::string path = dir.Path("Save.dat");
            // Clears what the previous pass left. Delete also succeeds when there is no file, so
            // the first pass needs no special case.
            ASSERT_TRUE(FileSystem::Delete(path));
            if (hadOldFile) {
                ASSERT_TRUE(FileSystem::WriteAtomic(path, Bytes("old")));
            }

            // Set only after the old file is in place, or writing "old" would itself run into the
            // limit.
            WriteFault::FailWritesAfterForTesting(limit);
            EXPECT_FALSE(FileSystem::WriteAtomic(path, next));
            WriteFault::ResetForTesting();

            if (hadOldFile) {
                EXPECT_EQ(FileSystem::ReadAll(path), Bytes("old"));
                EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Save.dat"});
            } else {
                EXPECT_TRUE(dir.Entries().empty());
            }
        }
    }
    // Room for exactly the whole content is enough.
    WriteFault::FailWritesAfterForTesting(next.size());
    EXPECT_TRUE(FileSystem::WriteAtomic(dir.Path("Save.dat"), next));
    EXPECT_EQ(FileSystem::ReadAll(dir.Path("Save.dat")), next);
}

// Here the new content can be written in full and the last step fails, so the finished temporary
// has to be cleaned up.
TEST_F(FileSystemTest, RenameFailureKeepsTheOldFileAndNoTemporary) {
    const std::string path = dir.Path("SaveLvl1.dat");
    ASSERT_TRUE(FileSystem::WriteAtomic(path, Bytes("old")));
    WriteFault::FailRenamesForTesting(true);

    EXPECT_FALSE(FileSystem::WriteAtomic(path, Bytes("new")));
    EXPECT_EQ(FileSystem::ReadAll(path), Bytes("old"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"SaveLvl1.dat"});
}

TEST_F(FileSystemTest, WriteAtomicFailsCleanlyWhereItCannotWrite) {
    EXPECT_FALSE(FileSystem::WriteAtomic(dir.Path("Saves/Save.dat"), Bytes("x")));  // no such directory
    ASSERT_TRUE(FileSystem::CreateDirectory(dir.Path("Occupied")));
    EXPECT_FALSE(FileSystem::WriteAtomic(dir.Path("Occupied"), Bytes("x")));  // a directory is in the way
    // Neither failed write left a temporary behind.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Occupied"});
}

TEST_F(FileSystemTest, ExistsAndDeleteConcernRegularFilesOnly) {
    const std::string path = dir.Path("SaveDif.dat");
    EXPECT_FALSE(FileSystem::Exists(path));
    EXPECT_TRUE(FileSystem::Delete(path));  // absent already counts as deleted

    ASSERT_TRUE(FileSystem::WriteAtomic(path, Bytes("x")));
    EXPECT_TRUE(FileSystem::Exists(path));
    EXPECT_TRUE(FileSystem::Delete(path));
    EXPECT_FALSE(FileSystem::Exists(path));

    ASSERT_TRUE(FileSystem::CreateDirectory(dir.Path("Saves")));
    EXPECT_FALSE(FileSystem::Exists(dir.Path("Saves")));
    EXPECT_FALSE(FileSystem::Delete(dir.Path("Saves")));
    EXPECT_TRUE(FileSystem::DirectoryExists(dir.Path("Saves")));
}

TEST_F(FileSystemTest, CreateEmptyTruncatesUnlessCreatesFail) {
    const std::string path = dir.Path("SaveLvl2.dat");
    ASSERT_TRUE(FileSystem::WriteAtomic(path, Bytes("snapshot")));

    WriteFault::FailCreatesForTesting(true);
    // The file must be opened successfully before anything is truncated, so a refused create
    // leaves the snapshot readable.
    EXPECT_FALSE(FileSystem::CreateEmpty(path));
    EXPECT_EQ(FileSystem::ReadAll(path), Bytes("snapshot"));

    WriteFault::FailCreatesForTesting(false);
    EXPECT_TRUE(FileSystem::CreateEmpty(path));
    EXPECT_TRUE(FileSystem::CreateEmpty(dir.Path("SaveLvl3.dat")));
    // An empty file reads as empty content, which is not the same as a missing file.
    EXPECT_EQ(FileSystem::ReadAll(path), std::vector<uint8_t>{});
    EXPECT_EQ(FileSystem::ReadAll(dir.Path("SaveLvl3.dat")), std::vector<uint8_t>{});
}

TEST_F(FileSystemTest, ReadAllIsNulloptForAnythingButAFile) {
    ASSERT_TRUE(FileSystem::CreateDirectory(dir.Path("Saves")));
    EXPECT_EQ(FileSystem::ReadAll(dir.Path("missing.dat")), std::nullopt);
    EXPECT_EQ(FileSystem::ReadAll(dir.Path("Saves")), std::nullopt);
}

TEST_F(FileSystemTest, ReadAllReturnsLargeBinaryContentWhole) {
    std::vector<uint8_t> content(300000);
    // Each block of 256 holds every byte value, zeros included, and is shifted by one from the
    // block before: byte 0 is 0 and byte 256 is 1. Text handling or a repeated neighbouring block
    // would change the content.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 7 + i / 256);
    const std::string path = dir.Path("big.bin");
    ASSERT_TRUE(FileSystem::WriteAtomic(path, content));
    EXPECT_EQ(FileSystem::ReadAll(path), content);
}

TEST_F(FileSystemTest, CreateDirectoryMakesEveryLevelAndAcceptsExisting) {
    const std::string deep = dir.Path("a/b/c");
    EXPECT_TRUE(FileSystem::CreateDirectory(deep));
    EXPECT_TRUE(FileSystem::DirectoryExists(deep));
    EXPECT_TRUE(FileSystem::CreateDirectory(deep));

    // A regular file blocks the path both as the last part and as a parent.
    ASSERT_TRUE(FileSystem::CreateEmpty(dir.Path("file")));
    EXPECT_FALSE(FileSystem::CreateDirectory(dir.Path("file")));
    EXPECT_FALSE(FileSystem::CreateDirectory(dir.Path("file/sub")));
    EXPECT_FALSE(FileSystem::DirectoryExists(dir.Path("file")));
}

TEST_F(FileSystemTest, StaleTemporariesOfDeadWritersAreRemovedAndNothingElse) {
    // Forking a child that exits at once yields a process id that was real and is now unused.
    // _exit skips the exit handlers that the child inherited from the test program.
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);  // reaped: its id names no process now
    // The parent process is alive for the length of the test, so its id stands for another writer
    // still at work.
    const std::string live = std::to_string(::getppid());
    // The names take the form target, ".tmp-", process id, "-", number. The last two do not fit
    // it, since "draft" and "12x" are not process ids, and must survive the sweep.
    for (const std::string& name : std::vector<std::string>{"Save.dat", "Save.dat.tmp-" + std::to_string(dead) + "-0",
                                    "SaveLvl1.dat.tmp-" + live + "-3", "SaveLvl2.dat.tmp-" + std::to_string(::getpid()) + "-9",
                                    "notes.tmp-draft", "Save.dat.tmp-12x-1"})
        std::ofstream(dir.Path(name)) << "x";

    // The two removed are the dead child's file and the one carrying this process's own id; the
    // latter counts as stale although the process is running.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dir.Path("")), 2);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Save.dat", "Save.dat.tmp-12x-1", "SaveLvl1.dat.tmp-" + live + "-3",
                                                       "notes.tmp-draft"}));
}

TEST_F(FileSystemTest, ReadAllRefusesPipesAndFilesBeyondItsLimitWithTheReason) {
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open would
    // hang this test.
    ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
    ASSERT_TRUE(FileSystem::WriteAtomic(dir.Path("big"), Bytes("0123456789")));
    FileError why = FileError::None;
    EXPECT_EQ(FileSystem::ReadAll(dir.Path("pipe"), 100, &why), std::nullopt);  // returns at once, no writer needed
    EXPECT_EQ(why, FileError::NotRegular);
    EXPECT_EQ(FileSystem::ReadAll(dir.Path("big"), 9, &why), std::nullopt);
    EXPECT_EQ(why, FileError::TooLarge);
    // The limit is inclusive: ten bytes pass with a limit of 10 and are TooLarge with 9.
    EXPECT_EQ(FileSystem::ReadAll(dir.Path("big"), 10, &why), Bytes("0123456789"));
    EXPECT_EQ(FileSystem::ReadAll(dir.Path("none"), 10, &why), std::nullopt);
    EXPECT_EQ(why, FileError::Missing);
}

TEST_F(FileSystemTest, ABatchReplacesEveryFileOrNoneWhateverTheDeviceRefuses) {
    const std::string a = dir.Path("a"), b = dir.Path("b"), gone = dir.Path("gone");
    // Nothing is replaced or removed until Commit(). Writing empty content to b is different from
    // removing it: b must exist afterwards with no bytes.
    auto write = [&] {
        AtomicBatch batch;
        batch.Write(a, Bytes("new a"));
        batch.Remove(gone);
        batch.Write(b, Bytes(""));
        return batch.Commit();
    };
    // "new a" has five bytes and b adds none, so limits 0 to 4 are exactly the ones that must
    // fail.
    for (std::size_t limit = 0; limit < 5; ++limit) {
        SCOPED_TRACE(limit);
        // Rebuilds the starting state. gone is included because a failed batch must not carry out
        // its removal either.
        for (const std::string& path : {a, b, gone}) ASSERT_TRUE(FileSystem::WriteAtomic(path, Bytes("old")));
        WriteFault::FailWritesAfterForTesting(limit);
        EXPECT_EQ(write().error, FileError::NoSpace);
        WriteFault::ResetForTesting();
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a", "b", "gone"}));
        for (const std::string& path : {a, b, gone}) EXPECT_EQ(FileSystem::ReadAll(path), Bytes("old"));
    }
    // The system error behind the failure is mapped to a FileError: EROFS is reported as ReadOnly,
    // where the byte limit above gave NoSpace.
    WriteFault::FailOpensForTesting(EROFS);
    EXPECT_EQ(write().error, FileError::ReadOnly);
    WriteFault::ResetForTesting();
    EXPECT_EQ(FileSystem::ReadAll(a), Bytes("old"));

    EXPECT_TRUE(write());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FileSystem::ReadAll(a), Bytes("new a"));
    EXPECT_EQ(FileSystem::ReadAll(b), Bytes(""));
}

// Lives at namespace scope so that the listener can count without capturing anything.
int changes = 0;

// The browser build persists its files when told of a change: every change that went through
// tells, and nothing that failed does.
TEST_F(FileSystemTest, EveryChangeThatWentThroughTellsTheListener) {
    // The count goes 1 for the write, 2 for the empty file, 3 for the delete and 4 for the whole
    // batch. The failed rename, the second delete and the failed batch leave it alone.
    changes = 0;
    FileSystem::SetChangeListener([] { ++changes; });
    const std::string path = dir.Path("Save.dat");
    EXPECT_TRUE(FileSystem::WriteAtomic(path, Bytes("one")));
    EXPECT_EQ(changes, 1);
    WriteFault::FailRenamesForTesting(true);
    EXPECT_FALSE(FileSystem::WriteAtomic(path, Bytes("two")));
    WriteFault::FailRenamesForTesting(false);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(FileSystem::CreateEmpty(dir.Path("Empty.dat")));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(FileSystem::Delete(path));
    EXPECT_TRUE(FileSystem::Delete(path));  // nothing left to delete: no change
    EXPECT_EQ(changes, 3);
    {
        AtomicBatch batch;  // a save's files: told once, when they are all in place
        batch.Write(dir.Path("a"), Bytes("a"));
        batch.Write(dir.Path("b"), Bytes("b"));
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(changes, 4);
    WriteFault::FailWritesAfterForTesting(0);
    {
        AtomicBatch batch;
        batch.Write(dir.Path("a"), Bytes("full"));
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(changes, 4);
    // The listener is static too, and TearDown resets only the faults, so it has to be taken off
    // here.
    FileSystem::SetChangeListener(nullptr);
}

}  // namespace
}  // namespace dh
