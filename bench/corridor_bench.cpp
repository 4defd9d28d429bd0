// One frame of the walk-and-act fixture with the player walking the joystick in a circle: the
// whole frame (input, physics steps, every component), and the physics share of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/TriggerSystem.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIRect.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

constexpr int kJoystickFinger = 9;

// Holds the joystick's handle at an angle that turns a little every frame, so the body keeps
// walking along walls, through volumes and into corners.
class CircleWalk {
public:
    explicit CircleWalk(Engine& engine) {
        auto* stick = engine.CurrentScene().FindFirst<OnScreenJoystick>();
        auto rect = stick->GetComponent<UIRect>()->OnScreen(Vector2{1920, 1080});
        centre_ = rect.Center();
        half_ = rect.Size().x * 0.5f;
        InputFeed::FingerDown(kJoystickFinger, centre_);
    }
    void Step() {
        angle_ += 0.03f;
        InputFeed::FingerMove(kJoystickFinger, centre_ + Vector2{std::cos(angle_), std::sin(angle_)} * half_);
    }

private:
    Vector2 centre_{0, 0};
    float half_ = 0;
    float angle_ = 0;
};

// The fixture loaded and past its first frame; false (and the benchmark skipped) when it fails.
bool LoadCorridor(Engine& engine, benchmark::State& state) {
    InputFeed::Reset();
    if (!engine.LoadFileNow(std::string(DARKHOUSE_SCENE_DIR) + "/dev/corridor.json")) {
        state.SkipWithError(engine.LastLoadError().c_str());
        return false;
    }
    engine.Frame();
    return true;
}

void BM_CorridorFrame(benchmark::State& state) {
    test::TempDirectory scratch;
    Engine engine(EngineConfig{.sceneDir = DARKHOUSE_SCENE_DIR, .dataDir = scratch.Path("data")});
    if (!LoadCorridor(engine, state)) return;
    CircleWalk walk(engine);
    for (auto _ : state) {
        walk.Step();
        engine.Frame();
    }
    InputFeed::Reset();
}
BENCHMARK(BM_CorridorFrame)->Unit(benchmark::kMicrosecond);

// The fixed steps' trigger pass alone, over the fixture's volumes with the player walking.
void BM_CorridorTriggerStep(benchmark::State& state) {
    test::TempDirectory scratch;
    Engine engine(EngineConfig{.sceneDir = DARKHOUSE_SCENE_DIR, .dataDir = scratch.Path("data")});
    if (!LoadCorridor(engine, state)) return;
    auto* triggers = engine.System<TriggerSystem>();
    for (auto _ : state) triggers->FixedStep(engine.CurrentScene(), 0.02f);
    InputFeed::Reset();
}
BENCHMARK(BM_CorridorTriggerStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dh
