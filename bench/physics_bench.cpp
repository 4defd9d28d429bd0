// The physics share of one frame in a furnished room: one walking controller's Move against ~40
// solid boxes and the trigger step over ~20 volumes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/TriggerSystem.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

nlohmann::json Box(const std::string& name, float x, float y, float z, float sx, float sy, float sz, float yaw = 0,
                   bool trigger = false) {
    return {{"name", name},
            {"position", {x, y, z}},
            {"euler", {0, yaw, 0}},
            {"components", {{{"type", "BoxCollider"}, {"size", {sx, sy, sz}}, {"isTrigger", trigger}}}}};
}

// A 12 x 12 room: floor, ceiling, four walls, 34 pieces of furniture and 20 trigger volumes
// (prompts, doorways) spread over the floor; the player starts in the middle.
nlohmann::json Room() {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(Box("Floor", 0, -0.5f, 0, 12, 1, 12));
    objects.push_back(Box("Ceiling", 0, 3.5f, 0, 12, 1, 12));
    objects.push_back(Box("WallN", 0, 1.5f, 6, 12, 3, 0.2f));
    objects.push_back(Box("WallS", 0, 1.5f, -6, 12, 3, 0.2f));
    objects.push_back(Box("WallE", 6, 1.5f, 0, 0.2f, 3, 12));
    objects.push_back(Box("WallW", -6, 1.5f, 0, 0.2f, 3, 12));
    for (int i = 0; i < 34; ++i) {
        float angle = static_cast<float>(i) * 0.7f;
        float r = 1.5f + static_cast<float>(i % 5) * 0.9f;
        float height = 0.2f + static_cast<float>(i % 4) * 0.3f;
        objects.push_back(Box("Prop" + std::to_string(i), r * std::cos(angle), height / 2, r * std::sin(angle), 0.6f,
                              height, 0.4f, static_cast<float>(i * 23 % 90)));
    }
    for (int i = 0; i < 20; ++i) {
        float angle = static_cast<float>(i) * 0.31f;
        float r = 1.0f + static_cast<float>(i % 4) * 1.2f;
        objects.push_back(Box("Volume" + std::to_string(i), r * std::cos(angle), 1, r * std::sin(angle), 1.5f, 2, 1.5f,
                              0, true));
    }
    objects.push_back({{"name", "Player"}, {"position", {0, 0.9, 0}}, {"components", {{{"type", "CharacterController"}}}}});
    return {{"name", "physicsBench"}, {"objects", objects}};
}

// What a frame of walking costs: arg 0 times the Move alone, arg 1 the Move and one trigger step
// (frames at 60 Hz hold one 0.02 s step five times in six).
void BM_PhysicsFrame(benchmark::State& state) {
    const bool withTriggers = state.range(0) != 0;
    test::TempDirectory scratch;
    Engine engine(EngineConfig{.sceneDir = scratch.Path("scenes"), .dataDir = scratch.Path("data")});
    if (!engine.LoadJsonNow(Room(), "physicsBench.json")) {
        state.SkipWithError(engine.LastLoadError().c_str());
        return;
    }
    engine.Frame();
    Scene& scene = engine.CurrentScene();
    auto* player = scene.Find("Player")->GetComponent<CharacterController>();
    auto* triggers = engine.System<TriggerSystem>();
    const float dt = 1.0f / 60;
    float heading = 0;
    long touching = 0, inside = 0;
    for (auto _ : state) {
        // Walks a wide, slowly turning loop that keeps running into furniture and walls.
        heading += 0.013f;
        Vector3 velocity{2.5f * std::cos(heading), -9.81f, 2.5f * std::sin(heading * 1.7f)};
        int flags = player->Move(velocity * dt);
        if (withTriggers) triggers->FixedStep(scene, 0.02f);
        touching += (flags & CharacterController::Sides) ? 1 : 0;
        inside += static_cast<long>(triggers->OverlapCount());
        benchmark::DoNotOptimize(flags);
    }
    if (!engine.Errors().empty()) state.SkipWithError(engine.Errors().front().c_str());
    // Shares of the frames spent against something and inside a volume, to show the walk does
    // exercise both.
    double frames = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["blocked%"] = 100.0 * static_cast<double>(touching) / frames;
    state.counters["inVolume%"] = 100.0 * static_cast<double>(inside) / frames;
    Vector3 at = player->transform->Position();
    if (std::fabs(at.x) > 6 || std::fabs(at.z) > 6 || at.y < 0) state.SkipWithError("the player left the room");
}
BENCHMARK(BM_PhysicsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dh
