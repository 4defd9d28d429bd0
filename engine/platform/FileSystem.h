#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dh {

// Why a file operation failed, coarse enough to tell a player what to do about it.
enum class FileError {
    None,
    Missing,       // no such file or directory
    NotRegular,    // a directory, a pipe, a device: never read or replaced as if it were a file
    TooLarge,      // larger than anything the game writes there
    NoSpace,       // the device or the user's quota is full
    ReadOnly,      // a read-only file system, or no permission to write there
    NotDirectory,  // a file stands where a directory should be
    Io,            // anything else the system reported
};

// A short description for the debug log and the player: "the storage is full".
const char* Describe(FileError error);
FileError FileErrorFromErrno(int error);

// The outcome of a write: true when it worked, else why it did not.
struct FileResult {
    FileError error = FileError::None;
    explicit operator bool() const { return error == FileError::None; }
};

// Plain file operations on full paths. The desktop build uses POSIX calls so that a save can be made
// durable.
class FileSystem {
public:
    // Nothing the game reads through ReadAll is near this size; a larger file is refused unread.
    static constexpr std::size_t kDefaultReadLimit = 16u << 20;

    // True only for a regular file (a directory of that name does not count).
    static bool Exists(const std::string& path);
    // True also when there was nothing to delete: the caller only wants the file gone.
    static bool Delete(const std::string& path);
    // Creates the file or truncates it to length 0, and closes it at once.
    static bool CreateEmpty(const std::string& path);
    // The whole content; nullopt when the file is missing, is not a regular file (a pipe is refused
    // without waiting for a writer), is larger than `limit` bytes or cannot be read. `why`, when
    // given, receives the reason.
    static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path, std::size_t limit = kDefaultReadLimit,
                                                       FileError* why = nullptr);
    // Replaces the file in one step: either the old content or the new content is there afterwards,
    // never a mixture, even when the device fills up or the process dies half-way.
    static FileResult WriteAtomic(const std::string& path, std::span<const uint8_t> bytes);
    static bool DirectoryExists(const std::string& path);
    // Creates every missing directory on the way; true also when it already existed.
    static FileResult CreateDirectory(const std::string& path);
    // Removes what WriteAtomic leaves behind when its process is killed half-way: temporary files in
    // `directory` whose writing process is gone. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& directory);

    // Told after every file that was replaced, created or deleted (once for a committed batch).
    // The browser build keeps its files in memory and copies them to the browser's storage when
    // told; the desktop sets none.
    using ChangeListener = void (*)();
    static void SetChangeListener(ChangeListener listener);
};

// Several files replaced together: every new content is written and flushed to a temporary file
// first, and only when all of them are whole are they renamed into place (and the removals made).
// So a full or read-only device changes none of the files. Whatever is not committed is discarded.
class AtomicBatch {
public:
    AtomicBatch() = default;
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;
    ~AtomicBatch();

    FileResult Write(const std::string& path, std::span<const uint8_t> bytes);
    void Remove(const std::string& path);
    // In the order the writes and removals were given.
    FileResult Commit();

private:
    struct Step {
        std::string path;
        std::string temporary;  // empty: a removal
    };
    std::vector<Step> steps;
    FileResult failed;
};

// Lets a test play a full disk or a failing device without having one. Nothing outside tests calls it.
struct WriteFault {
    // WriteAtomic acts as if the device filled up (ENOSPC) once this many bytes in all have gone into
    // temporary files from now on, across any number of writes; nullopt turns it off.
    static void FailWritesAfterForTesting(std::optional<std::size_t> bytes);
    // WriteAtomic's rename step fails with an I/O error.
    static void FailRenamesForTesting(bool fail);
    // CreateEmpty fails without touching the file.
    static void FailCreatesForTesting(bool fail);
    // Every new temporary file fails to open with this errno (EROFS plays a read-only device, which a
    // test running as root cannot make with permissions); 0 turns it off.
    static void FailOpensForTesting(int error);
    static void ResetForTesting();
};

}  // namespace dh
