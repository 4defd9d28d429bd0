// Runs every file of the given corpus directories through the fuzz entry point, so the seeds and
// any crash a fuzzing run found stay checked in the normal test suite, with any compiler.
//   save_reader_replay DIR...            replay
//   save_reader_replay --write-corpus DIR  regenerate the seed files
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "fuzz/save_seed_corpus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int Replay(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    return static_cast<int>(files.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write-corpus") {
        std::printf("wrote %d seed files to %s\n", dh::WriteSeedCorpus(argv[2]), argv[2]);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR... | --write-corpus DIR\n", argv[0]);
        return 2;
    }
    int total = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_directory(argv[i], ec)) {
            std::fprintf(stderr, "not a directory: %s\n", argv[i]);
            return 2;
        }
        total += Replay(argv[i]);
    }
    std::printf("replayed %d files\n", total);
    // An empty corpus would make this check pass without testing anything.
    return total > 0 ? 0 : 1;
}
