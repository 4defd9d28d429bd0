#include "engine/platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace dh {

namespace {

struct InjectedFaults {
    std::optional<std::size_t> writeLimit;  // room left on the pretend device
    bool renames = false;
    bool creates = false;
    int opens = 0;
};

InjectedFaults faults;

std::atomic<unsigned> temporaryCounter{0};

bool IsMode(const std::string& path, mode_t type) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// Writes everything or nothing useful: retries interrupted calls and continues after short writes.
bool WriteFully(int fd, std::span<const uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        std::size_t chunk = bytes.size() - written;
        if (faults.writeLimit) {
            if (*faults.writeLimit == 0) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, *faults.writeLimit);
        }
        ssize_t n = ::write(fd, bytes.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
        if (faults.writeLimit) *faults.writeLimit -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

// Without this the rename itself may be lost on power failure, bringing the old file back.
bool SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;  // some file systems cannot sync a directory
    ok = (::close(fd) == 0) && ok;
    return ok;
}

constexpr const char* kTemporaryMark = ".tmp-";

FileResult Failure(int error) { return {FileErrorFromErrno(error)}; }

// Writes the content to a fresh temporary file beside the target and flushes it to the device.
FileResult WriteTemporary(const std::string& path, std::span<const uint8_t> bytes, std::string& temporary) {
    // Same directory as the target, so the rename never crosses file systems; the name is unique so
    // that an earlier crash's leftover or a parallel writer cannot collide with it, and carries the
    // writer's process id so that a later start can tell a dead writer's leftover.
    temporary = path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++);
    if (faults.opens) return Failure(faults.opens);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Failure(errno);

    bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    // A failed close can report a write error that fsync did not, so it counts too.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return Failure(error);
    }
    return {};
}

FileResult RenameIntoPlace(const std::string& temporary, const std::string& path) {
    if (faults.renames) {
        ::unlink(temporary.c_str());
        return Failure(EIO);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return Failure(error);
    }
    return {};
}

// The writer's process id in a temporary file's name, or nothing when the name is not one of ours.
std::optional<long> WriterOf(const std::string& name) {
    auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    std::size_t at = mark + std::char_traits<char>::length(kTemporaryMark);
    std::size_t dash = name.find('-', at);
    if (dash == std::string::npos || dash == at || dash + 1 == name.size()) return std::nullopt;
    for (std::size_t i = at; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return std::nullopt;
    if (dash - at > 9) return std::nullopt;
    return std::stol(name.substr(at, dash - at));
}

bool WriterIsGone(long pid) {
    // This process writes synchronously, so none of its own temporaries is in flight while it looks.
    if (pid == ::getpid()) return true;
    return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

FileSystem::ChangeListener changeListener = nullptr;

void Changed() {
    if (changeListener) changeListener();
}

}  // namespace

void FileSystem::SetChangeListener(ChangeListener listener) { changeListener = listener; }

const char* Describe(FileError error) {
    switch (error) {
        case FileError::None: return "no error";
        case FileError::Missing: return "the file or its folder is missing";
        case FileError::NotRegular: return "it is not a plain file";
        case FileError::TooLarge: return "the file is larger than any the game writes";
        case FileError::NoSpace: return "the storage is full";
        case FileError::ReadOnly: return "the storage is read-only";
        case FileError::NotDirectory: return "a file stands where the save folder should be";
        case FileError::Io: return "the storage reported an error";
    }
    return "the storage reported an error";
}

FileError FileErrorFromErrno(int error) {
    switch (error) {
        case 0: return FileError::None;
        case ENOENT: return FileError::Missing;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return FileError::NoSpace;
        case EROFS:
        case EACCES:
        case EPERM: return FileError::ReadOnly;
        case ENOTDIR:
        case EEXIST: return FileError::NotDirectory;
        case EISDIR: return FileError::NotRegular;
        case EFBIG: return FileError::TooLarge;
        default: return FileError::Io;
    }
}

bool FileSystem::Exists(const std::string& path) { return IsMode(path, S_IFREG); }

bool FileSystem::DirectoryExists(const std::string& path) { return IsMode(path, S_IFDIR); }

bool FileSystem::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        Changed();
        return true;
    }
    return errno == ENOENT;
}

bool FileSystem::CreateEmpty(const std::string& path) {
    if (faults.creates) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = ::close(fd) == 0;
    Changed();
    return ok;
}

std::optional<std::vector<uint8_t>> FileSystem::ReadAll(const std::string& path, std::size_t limit, FileError* why) {
    auto refuse = [&](FileError error) -> std::optional<std::vector<uint8_t>> {
        if (why) *why = error;
        return std::nullopt;
    };
    // Non-blocking, so that a pipe put where a file should be is refused instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(FileErrorFromErrno(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(FileError::NotRegular);
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        ::close(fd);
        return refuse(FileError::TooLarge);
    }
    std::vector<uint8_t> content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            return refuse(FileErrorFromErrno(error));
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (content.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return refuse(FileError::TooLarge);
        }
        content.insert(content.end(), buffer, buffer + n);
    }
    ::close(fd);
    if (why) *why = FileError::None;
    return content;
}

FileResult FileSystem::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    std::string temporary;
    if (FileResult written = WriteTemporary(path, bytes, temporary); !written) return written;
    if (FileResult placed = RenameIntoPlace(temporary, path); !placed) return placed;
    // From here the new content is in place; a failure only says it may not survive a power cut.
    Changed();
    if (!SyncDirectory(DirectoryOf(path))) return Failure(errno);
    return {};
}

int FileSystem::RemoveStaleTemporaries(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        auto writer = WriterOf(name);
        if (!writer || !WriterIsGone(*writer)) continue;
        std::string full = directory + "/" + name;
        if (IsMode(full, S_IFREG) && ::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

AtomicBatch::~AtomicBatch() {
    for (const Step& step : steps)
        if (!step.temporary.empty()) ::unlink(step.temporary.c_str());
}

FileResult AtomicBatch::Write(const std::string& path, std::span<const uint8_t> bytes) {
    if (!failed) return failed;
    Step step{path, {}};
    failed = WriteTemporary(path, bytes, step.temporary);
    if (failed) steps.push_back(std::move(step));
    return failed;
}

void AtomicBatch::Remove(const std::string& path) { steps.push_back({path, {}}); }

FileResult AtomicBatch::Commit() {
    if (!failed) return failed;
    FileResult result;
    std::vector<std::string> directories;
    bool changed = false;
    for (Step& step : steps) {
        if (result) {
            changed = true;
            if (step.temporary.empty()) {
                if (::unlink(step.path.c_str()) != 0 && errno != ENOENT) result = Failure(errno);
            } else {
                result = RenameIntoPlace(step.temporary, step.path);
            }
            directories.push_back(DirectoryOf(step.path));
        } else if (!step.temporary.empty()) {
            ::unlink(step.temporary.c_str());
        }
        step.temporary.clear();
    }
    std::sort(directories.begin(), directories.end());
    directories.erase(std::unique(directories.begin(), directories.end()), directories.end());
    // Told once for the whole batch, so that the browser build copies the files together.
    if (changed) Changed();
    for (const std::string& directory : directories)
        if (!SyncDirectory(directory) && result) result = Failure(errno);
    steps.clear();
    return result;
}

FileResult FileSystem::CreateDirectory(const std::string& path) {
    if (path.empty()) return {FileError::Missing};
    if (DirectoryExists(path)) return {};
    if (faults.opens) return Failure(faults.opens);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (DirectoryExists(path)) return {};
    // A plain file in the way reports "exists"; that is a blocked folder, not a full disk.
    return Failure(error ? error.value() : ENOTDIR);
}

void WriteFault::FailWritesAfterForTesting(std::optional<std::size_t> bytes) { faults.writeLimit = bytes; }

void WriteFault::FailRenamesForTesting(bool fail) { faults.renames = fail; }

void WriteFault::FailCreatesForTesting(bool fail) { faults.creates = fail; }

void WriteFault::FailOpensForTesting(int error) { faults.opens = error; }

void WriteFault::ResetForTesting() { faults = {}; }

}  // namespace dh
