#pragma once
// Runs every file of the given corpus directories (and their sub-folders) through the fuzz entry
// point, so that the seeds and any crash a fuzzing run found stay checked in the normal test suite,
// with any compiler.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace dh::fuzz {

// Replays the directories named from argv[first] on; prints how many files it ran. An empty corpus
// would make the check pass without testing anything, so it counts as a failure.
inline int ReplayCorpus(int argc, char** argv, int first) {
    int total = 0;
    for (int i = first; i < argc; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_directory(argv[i], ec)) {
            std::fprintf(stderr, "not a directory: %s\n", argv[i]);
            return 2;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i]))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
        total += static_cast<int>(files.size());
    }
    std::printf("replayed %d files\n", total);
    return total > 0 ? 0 : 1;
}

}  // namespace dh::fuzz
