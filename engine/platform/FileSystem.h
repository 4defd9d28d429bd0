#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dh {

// Plain file operations on full paths. The desktop build uses POSIX calls so that a save can be made
// durable; the web build brings its own version of this file.
class FileSystem {
public:
    // True only for a regular file (a directory of that name does not count).
    static bool Exists(const std::string& path);
    // True also when there was nothing to delete: the caller only wants the file gone.
    static bool Delete(const std::string& path);
    // Creates the file or truncates it to length 0, and closes it at once.
    static bool CreateEmpty(const std::string& path);
    // The whole content; nullopt when the file is missing, is not a regular file or cannot be read.
    static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path);
    // Replaces the file in one step: either the old content or the new content is there afterwards,
    // never a mixture, even when the device fills up or the process dies half-way.
    static bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes);
    static bool DirectoryExists(const std::string& path);
    // Creates every missing directory on the way; true also when it already existed.
    static bool CreateDirectory(const std::string& path);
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
    static void ResetForTesting();
};

}  // namespace dh
