// The renderer's own processor work in a frame of each floor, without GL: gathering the world
// (objects, world matrices, looks, bounds, lights) and laying the interface out into the batch
// the interface pass uploads (rectangles, sprite styles, texts). Both run on the main thread
// before the rasteriser's, so every microsecond here adds to the frame.
#include <benchmark/benchmark.h>

#include <string>

#include "app/render/Font.h"
#include "app/render/UiBatch.h"
#include "app/render/UiScenePass.h"
#include "app/render/WorldView.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

constexpr int kLights = 64;  // the renderer's budget of gathered lights

// A floor of the house past its first frames (the torch on, the lamps settled).
class LoadedFloor {
public:
    LoadedFloor(const std::string& file, benchmark::State& state)
        : engine_(EngineConfig{.sceneDir = DARKHOUSE_SCENE_DIR, .dataDir = scratch_.Path("data")}) {
        InputFeed::Reset();
        if (!engine_.LoadFileNow(std::string(DARKHOUSE_SCENE_DIR) + "/" + file)) {
            state.SkipWithError(engine_.LastLoadError().c_str());
            return;
        }
        engine_.Frames(10);
        loaded_ = true;
    }
    bool Loaded() const { return loaded_; }
    const Scene& GetScene() { return engine_.CurrentScene(); }

private:
    test::TempDirectory scratch_;
    Engine engine_;
    bool loaded_ = false;
};

void BM_GatherWorld(benchmark::State& state, const char* file) {
    LoadedFloor floor(file, state);
    if (!floor.Loaded()) return;
    std::size_t items = 0;
    for (auto _ : state) {
        WorldView view = GatherWorld(floor.GetScene(), kLights);
        items = view.items.size();
        benchmark::DoNotOptimize(view.items.data());
    }
    state.counters["items"] = static_cast<double>(items);
}

void BM_InterfaceLayout(benchmark::State& state, const char* file) {
    LoadedFloor floor(file, state);
    if (!floor.Loaded()) return;
    Font font;
    std::string error;
    if (!font.Load(Font::kDefaultPath, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    UiScenePass pass;
    UiBatch batch;
    for (auto _ : state) {
        batch.Clear();
        pass.Collect(floor.GetScene(), {1280, 720}, &font, true, batch);
        benchmark::DoNotOptimize(batch.Vertices().data());
    }
    state.counters["elements"] = static_cast<double>(batch.Items().size());
}

BENCHMARK_CAPTURE(BM_GatherWorld, floor1, "floor1.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GatherWorld, floor2, "floor2.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GatherWorld, floor3, "floor3.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InterfaceLayout, floor1, "floor1.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InterfaceLayout, floor2, "floor2.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InterfaceLayout, floor3, "floor3.json")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dh
