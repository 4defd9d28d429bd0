// Replays the save reader's corpus (see CorpusReplay.h), or writes its seed files.
//   save_reader_replay DIR...            replay
//   save_reader_replay --write-corpus DIR  regenerate the seed files
#include <cstdio>
#include <string_view>

#include "fuzz/CorpusReplay.h"
#include "fuzz/save_seed_corpus.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write-corpus") {
        std::printf("wrote %d seed files to %s\n", dh::WriteSeedCorpus(argv[2]), argv[2]);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR... | --write-corpus DIR\n", argv[0]);
        return 2;
    }
    return dh::fuzz::ReplayCorpus(argc, argv, 1);
}
