// The cost of one engine frame over a scene about the size of a floor, so that the frame loop's
// own overhead per object and component stays visible apart from any game behaviour.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

// A component that does almost nothing each frame, so the figure is the engine's share.
class BenchTicker : public Component {
public:
    float rate = 1;
    float phase = 0;

    void Update() override { phase += rate * Time::DeltaTime(); }
};

const ComponentType<BenchTicker> benchTickerType{"BenchTicker", {Field("rate", &BenchTicker::rate)}};

// `groups` parents with `childrenPerGroup` children each, every object carrying one ticker.
nlohmann::json TickerScene(int groups, int childrenPerGroup) {
    auto ticker = [](int i) {
        return nlohmann::json::array({{{"type", "BenchTicker"}, {"rate", 0.5 + i % 7}}});
    };
    nlohmann::json objects = nlohmann::json::array();
    int made = 0;
    for (int g = 0; g < groups; ++g) {
        nlohmann::json children = nlohmann::json::array();
        for (int c = 0; c < childrenPerGroup; ++c) {
            children.push_back({{"name", "Prop" + std::to_string(c)},
                                {"position", {c, 0, g}},
                                {"components", ticker(made++)}});
        }
        objects.push_back({{"name", "Group" + std::to_string(g)},
                           {"position", {0, 0, g}},
                           {"components", ticker(made++)},
                           {"children", children}});
    }
    return {{"name", "benchScene"}, {"objects", objects}};
}

void BM_EngineFrame(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    constexpr int kChildren = 4;
    test::TempDirectory scratch;
    Engine engine(EngineConfig{.sceneDir = scratch.Path("scenes"), .dataDir = scratch.Path("data")});
    if (!engine.LoadJsonNow(TickerScene(groups, kChildren), "benchScene.json")) {
        state.SkipWithError(engine.LastLoadError().c_str());
        return;
    }
    // The first frame starts every component; the figure is for the frames after it.
    engine.Frame();
    for (auto _ : state) engine.Frame();
    if (!engine.Errors().empty()) state.SkipWithError(engine.Errors().front().c_str());

    // A ticker that never moved means the frames skipped the work they were timed for.
    std::size_t ticked = 0;
    for (const auto& object : engine.CurrentScene().Objects()) {
        const BenchTicker* ticker = object->GetComponent<BenchTicker>();
        if (ticker && ticker->phase > 0) ++ticked;
    }
    if (ticked != engine.CurrentScene().Objects().size()) state.SkipWithError("not every ticker was updated");
    state.counters["objects"] = static_cast<double>(ticked);
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dh
