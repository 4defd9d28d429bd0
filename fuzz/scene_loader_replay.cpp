// Replays scene documents through the scene fuzz target: the real scenes, kit sources and prefabs
// as seeds, and fuzz/scene_corpus/ for inputs a fuzzing run found.
//   scene_loader_replay DIR...
#include <cstdio>

#include "fuzz/CorpusReplay.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR...\n", argv[0]);
        return 2;
    }
    return dh::fuzz::ReplayCorpus(argc, argv, 1);
}
