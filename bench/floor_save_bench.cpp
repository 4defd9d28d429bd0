// Saving and restoring each floor of the game as the save controller does it, against the cost of
// writing the same bytes plainly with one fsync per file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSystem.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

// The game's floor scene, started, over a scratch data directory.
struct FloorEngine {
    test::TempDirectory scratch;
    Engine engine{EngineConfig{.dataDir = scratch.Path("data")}};
    SaveScr* save = nullptr;

    explicit FloorEngine(int scene) {
        if (engine.LoadNow(scene)) {
            engine.Frame();
            save = engine.CurrentScene().FindFirst<SaveScr>();
        }
    }
    std::vector<const char*> Files(int scene) const {
        return {SaveFiles::kFloor[scene - 1], SaveFiles::kGeneral, SaveFiles::kDifficulty};
    }
};

// Wall time: most of a save is the device's fsync, not the CPU.
void BM_SaveFloor(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    FloorEngine floor(scene);
    if (!floor.save) return state.SkipWithError("the floor did not load");
    for (auto _ : state) floor.save->Save();
    std::size_t bytes = 0;
    for (const char* f : floor.Files(scene)) bytes += FileSystem::ReadAll(SaveFiles::Path(f)).value_or(std::vector<uint8_t>{}).size();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveFloor)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The restore that runs when the floor starts: both files read, decoded and applied.
void BM_LoadFloor(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    FloorEngine floor(scene);
    if (!floor.save) return state.SkipWithError("the floor did not load");
    floor.save->Save();
    for (auto _ : state) floor.save->Load();
}
BENCHMARK(BM_LoadFloor)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor's three files written in place with open, write, fsync and close: no temporary file,
// no rename, no directory sync. The save's cost over this is what its safety and capture cost.
void BM_BareSyncedWrite(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    FloorEngine floor(scene);
    if (!floor.save) return state.SkipWithError("the floor did not load");
    floor.save->Save();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const char* f : floor.Files(scene))
        files.push_back({floor.scratch.Path("bare-" + std::string(f + 7)), *FileSystem::ReadAll(SaveFiles::Path(f))});
    for (auto _ : state) {
        for (const auto& [path, bytes] : files) {
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                      ::fsync(fd) == 0;
            ok = fd >= 0 && ::close(fd) == 0 && ok;
            if (!ok) return state.SkipWithError("a bare write failed");
        }
    }
}
BENCHMARK(BM_BareSyncedWrite)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace dh
