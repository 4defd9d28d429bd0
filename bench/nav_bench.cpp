// The chase floor: one whole frame with the Doctor on the player's track (navigation, physics and
// every component), and building the floor's navigation mesh.
#include <benchmark/benchmark.h>

#include <string>

#include "Scripts/Player/HealthScr.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

// The chase fixture past its first frame; false (and the benchmark skipped) when it fails.
bool LoadChase(Engine& engine, benchmark::State& state) {
    InputFeed::Reset();
    if (!engine.LoadFileNow(std::string(DARKHOUSE_SCENE_DIR) + "/dev/chase.json")) {
        state.SkipWithError(engine.LastLoadError().c_str());
        return false;
    }
    engine.Frame();
    return true;
}

// Keeps the Doctor walking: the player, who takes no harm here, stands by turns in the hall and at
// the far end of the corridor, so the Doctor's path goes round the locked door and back.
class Decoy {
public:
    explicit Decoy(Engine& engine) : player_(engine.CurrentScene().Find("Player")->transform) {
        engine.CurrentScene().Find("Player")->GetComponent<HealthScr>()->damage = 0;
    }
    void Step() {
        if (frame_++ % 600 == 0) {
            player_.SetPosition(inHall_ ? Vector3{-0.5f, 0.91f, 2} : Vector3{7, 0.91f, 8.5f});
            inHall_ = !inHall_;
        }
    }

private:
    Transform& player_;
    long frame_ = 0;
    bool inHall_ = true;
};

void BM_ChaseFrame(benchmark::State& state) {
    test::TempDirectory scratch;
    Engine engine(EngineConfig{.sceneDir = DARKHOUSE_SCENE_DIR, .dataDir = scratch.Path("data")});
    if (!LoadChase(engine, state)) return;
    Decoy decoy(engine);
    for (auto _ : state) {
        decoy.Step();
        engine.Frame();
    }
    InputFeed::Reset();
}
BENCHMARK(BM_ChaseFrame)->Unit(benchmark::kMicrosecond);

void BM_ChaseNavMeshBuild(benchmark::State& state) {
    test::TempDirectory scratch;
    Engine engine(EngineConfig{.sceneDir = DARKHOUSE_SCENE_DIR, .dataDir = scratch.Path("data")});
    if (!LoadChase(engine, state)) return;
    auto* nav = engine.System<NavMeshSystem>();
    for (auto _ : state)
        if (!nav->Build(engine.CurrentScene())) state.SkipWithError("the build failed");
    state.counters["polygons"] = nav->Mesh() ? nav->Mesh()->PolygonCount() : 0;
    InputFeed::Reset();
}
BENCHMARK(BM_ChaseNavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dh
