// The cost of the save files: encoding and durably replacing them on disk, and decoding a general
// save held in memory, as the menu and the floors do when they start.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/GameScripts/UI/SaveRecords.h"
#include "engine/core/Engine.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

// The general save in the order the game writes it, with values from the middle of a playthrough.
void WriteGeneralSave(SaveFileWriter& file) {
    file.Write(Object{true});
    file.Write(FlashLight{3, 27.5f, true});
    file.Write(Number{3});
    file.Write(NotesStates{true, false, true, false, true, false});
    file.Write(Number{2});
    file.Write(Object{true});
    file.Write(Position{-4.25f, 1.0f, 18.5f});
    file.Write(Object{true});
    file.Write(Object{false});
    file.Write(Object{true});
    file.Write(DoorState{false, true});
}

// An engine on an empty scene folder, so that the save paths resolve into the scratch directory.
struct SaveEngine {
    test::TempDirectory scratch;
    Engine engine{EngineConfig{.sceneDir = scratch.Path("scenes"), .dataDir = scratch.Path("data")}};

    SaveEngine() {
        if (!SaveFiles::EnsureDirectory()) throw std::runtime_error("cannot make the save directory");
    }
};

// Wall time counts for the writes: most of it is the fsync waiting on the device, not the CPU.
void BM_WriteDifficultyFile(benchmark::State& state) {
    SaveEngine setup;
    for (auto _ : state) {
        SaveFileWriter file;
        file.Write(Difficulty{70, 10});
        file.Write(Number{});
        if (!SaveFiles::Write(SaveFiles::kDifficulty, file)) state.SkipWithError("the difficulty file was not written");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(RecordSize<Difficulty>() + RecordSize<Number>()));
}
BENCHMARK(BM_WriteDifficultyFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WriteGeneralSave(benchmark::State& state) {
    SaveEngine setup;
    std::size_t size = 0;
    for (auto _ : state) {
        SaveFileWriter file;
        WriteGeneralSave(file);
        size = file.Bytes().size();
        if (!SaveFiles::Write(SaveFiles::kGeneral, file)) state.SkipWithError("the general save was not written");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_WriteGeneralSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reader owns its bytes, so each pass hands it a fresh copy, as opening the file does.
void BM_ReadGeneralSave(benchmark::State& state) {
    SaveFileWriter file;
    WriteGeneralSave(file);
    const std::vector<uint8_t>& bytes = file.Bytes();
    for (auto _ : state) {
        SaveFileReader reader(bytes);
        auto o1 = reader.Read<Object>();
        auto light = reader.Read<FlashLight>();
        auto scene = reader.Read<Number>();
        auto notes = reader.Read<NotesStates>();
        auto count = reader.Read<Number>();
        auto o2 = reader.Read<Object>();
        auto at = reader.Read<Position>();
        auto o3 = reader.Read<Object>();
        auto o4 = reader.Read<Object>();
        auto o5 = reader.Read<Object>();
        auto door = reader.Read<DoorState>();
        if (!door || !reader.AtEnd()) state.SkipWithError(reader.Error().c_str());
        benchmark::DoNotOptimize(o1);
        benchmark::DoNotOptimize(light);
        benchmark::DoNotOptimize(scene);
        benchmark::DoNotOptimize(notes);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(o2);
        benchmark::DoNotOptimize(at);
        benchmark::DoNotOptimize(o3);
        benchmark::DoNotOptimize(o4);
        benchmark::DoNotOptimize(o5);
        benchmark::DoNotOptimize(door);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadGeneralSave);

}  // namespace
}  // namespace dh
