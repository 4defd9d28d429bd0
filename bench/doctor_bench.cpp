// The Doctor's frame on a large floor: 96 x 96 units with 288 pillars, the player inside the chase
// radius and either reachable only the long way round a wall or not at all (walled in), so the
// cost of the pursuer's path planning shows against the size of the mesh.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

using nlohmann::json;

constexpr float kHalf = 48;     // the floor runs from -48 to 48 on x and z
constexpr float kSpacing = 5;   // pillars stand on a 5-unit lattice ...
constexpr int kColumns = 18;    // ... of 18 columns
constexpr int kRows = 16;       // and 16 rows: 288 pillars
constexpr float kLatticeFrom = -42.5f;

json Box(const std::string& name, float x, float y, float z, float sx, float sy, float sz) {
    return {{"name", name},
            {"position", {x, y, z}},
            {"components", {{{"type", "BoxCollider"}, {"size", {sx, sy, sz}}}}}};
}

// The player stands on the lattice's gap at (0, 0), the Doctor 12 units east. `walledIn`: a
// closed room of four walls round the player, so no path reaches him; otherwise a wall between
// them, open at both ends, makes the path some 80 units long.
json PillarFloor(bool walledIn) {
    json objects = json::array();
    objects.push_back({{"name", "Navigation"}, {"components", {{{"type", "NavMeshSettings"}, {"cellSize", 0.2}, {"cellHeight", 0.1}}}}});
    objects.push_back(Box("Floor", 0, -0.5f, 0, 2 * kHalf, 1, 2 * kHalf));
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            objects.push_back(Box("Pillar" + std::to_string(c) + "_" + std::to_string(r),
                                  kLatticeFrom + kSpacing * static_cast<float>(c), 1.5f,
                                  kLatticeFrom + kSpacing * static_cast<float>(r), 1, 3, 1));
    if (walledIn) {
        objects.push_back(Box("RoomN", 0, 1.5f, 2, 4.4f, 3, 0.4f));
        objects.push_back(Box("RoomS", 0, 1.5f, -2, 4.4f, 3, 0.4f));
        objects.push_back(Box("RoomE", 2, 1.5f, 0, 0.4f, 3, 4.4f));
        objects.push_back(Box("RoomW", -2, 1.5f, 0, 0.4f, 3, 4.4f));
    } else {
        objects.push_back(Box("Wall", 5, 1.5f, 0, 0.4f, 3, 80));
    }
    objects.push_back({{"name", "Level"}, {"components", {{{"type", "DoorsStatesScr"}, {"doors", json::array()}}}}});
    objects.push_back({{"name", "Player"},
                       {"tag", "Player"},
                       {"position", {0, 0.91, 0}},
                       {"components", {{{"type", "HealthScr"}, {"health", 100}, {"damage", 0}}}}});
    objects.push_back({{"name", "Doctor"},
                       {"tag", "Doctor"},
                       {"position", {12, 0, 0}},
                       {"components",
                        {{{"type", "CapsuleCollider"}, {"kinematicBody", true}, {"radius", 0.4}, {"height", 1.8},
                          {"center", {0, 0.9, 0}}},
                         {{"type", "NavMeshAgent"}, {"speed", 2}},
                         {{"type", "Animator"}, {"parameters", {{"move", false}, {"attack", false}}}},
                         {{"type", "AudioSource"}},
                         {{"type", "BorrowScr"},
                          {"player", "Player"},
                          {"doors", "Level"},
                          {"playerHealth", "Player"},
                          {"dist", 100}}}}});
    return {{"name", "pillarFloor"}, {"objects", objects}};
}

void DoctorFrame(benchmark::State& state, bool walledIn) {
    test::TempDirectory scratch;
    InputFeed::Reset();
    Engine engine(EngineConfig{.sceneDir = DARKHOUSE_SCENE_DIR, .dataDir = scratch.Path("data")});
    if (!engine.LoadJsonNow(PillarFloor(walledIn), "pillarFloor.json")) {
        state.SkipWithError(engine.LastLoadError().c_str());
        return;
    }
    Transform& doctor = engine.CurrentScene().Find("Doctor")->transform;
    long frame = 0;
    for (auto _ : state) {
        // Back to his start every ten seconds, so he is always on his way rather than arrived.
        if (frame++ % 600 == 0) doctor.SetPosition({12, 0, 0});
        engine.Frame();
    }
    InputFeed::Reset();
}

void BM_DoctorChaseReachable(benchmark::State& state) { DoctorFrame(state, false); }
void BM_DoctorChaseUnreachable(benchmark::State& state) { DoctorFrame(state, true); }
BENCHMARK(BM_DoctorChaseReachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoctorChaseUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dh
