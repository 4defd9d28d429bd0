#include "engine/platform/FileSystem.h"

#include <fcntl.h>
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

}  // namespace

bool FileSystem::Exists(const std::string& path) { return IsMode(path, S_IFREG); }

bool FileSystem::DirectoryExists(const std::string& path) { return IsMode(path, S_IFDIR); }

bool FileSystem::Delete(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool FileSystem::CreateEmpty(const std::string& path) {
    if (faults.creates) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

std::optional<std::vector<uint8_t>> FileSystem::ReadAll(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.insert(content.end(), buffer, buffer + n);
    }
    ::close(fd);
    return content;
}

bool FileSystem::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    // Same directory as the target, so the rename never crosses file systems; the name is unique so
    // that an earlier crash's leftover or a parallel writer cannot collide with it.
    std::string temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;

    bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
    // A failed close can report a write error that fsync did not, so it counts too.
    ok = (::close(fd) == 0) && ok;
    if (ok && faults.renames) {
        errno = EIO;
        ok = false;
    }
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // From here the new content is in place; a false result only says it may not survive a power cut.
    return SyncDirectory(DirectoryOf(path));
}

bool FileSystem::CreateDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return DirectoryExists(path);
}

void WriteFault::FailWritesAfterForTesting(std::optional<std::size_t> bytes) { faults.writeLimit = bytes; }

void WriteFault::FailRenamesForTesting(bool fail) { faults.renames = fail; }

void WriteFault::FailCreatesForTesting(bool fail) { faults.creates = fail; }

void WriteFault::ResetForTesting() { faults = {}; }

}  // namespace dh
