#pragma once
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dh::test {

// A fresh directory for one test, removed with everything in it when the test ends.
class TempDirectory {
public:
    TempDirectory() {
        static std::atomic<unsigned> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("darkhouse-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    std::string Path(const std::string& name) const { return (root / name).string(); }

    // Names directly inside the directory, sorted, to show what a failed write left behind.
    std::vector<std::string> Entries() const { return ListNames(root.string()); }
    static std::vector<std::string> ListNames(const std::string& directory) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path root;
};

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace dh::test
