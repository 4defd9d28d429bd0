// A frame of the game in its window at 1280x720: events, the simulation, the picture and the sound,
// on the corridor fixture with the torch on. Under Xvfb this is Mesa's software rasteriser, the
// slowest GL the game meets. Reports the median frame time of a few hundred frames and the share
// of it that the simulation takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopGame.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

nlohmann::json CorridorWithTorch() {
    std::ifstream in(std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/dev/corridor.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& o : scene["objects"])
        if (o["name"] == "Player")
            for (auto& c : o["children"])
                if (c["name"] == "Camera")
                    c["components"].push_back({{"type", "Light"}, {"lightType", "spot"}, {"intensity", 1.0},
                                               {"range", 15}, {"spotAngle", 45}});
    return scene;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_WindowFrame1280x720(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    test::TempDirectory scratch;
    EngineConfig config;
    config.dataDir = scratch.Path("data");
    DesktopGame game(MakeSdlPlatform(), config);
    WindowSettings window;
    window.width = 1280;
    window.height = 720;
    std::string error;
    if (!game.Open(error, window)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.GetRenderer().SetQuality(RenderQuality::Level(static_cast<int>(state.range(0))));
    if (!game.GetEngine().LoadJsonNow(CorridorWithTorch(), "corridor.json")) {
        state.SkipWithError("the corridor fixture did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) game.Step(1.0 / 60);  // warm up: shaders, meshes, the first fills

    std::vector<double> frames, simulation;
    Platform& platform = game.GetPlatform();
    for (auto _ : state) {
        double start = platform.Seconds();
        game.Step(1.0 / 60);
        frames.push_back(platform.Seconds() - start);
        simulation.push_back(game.LastTiming().simulation);
    }
    double frame = Median(frames), sim = Median(simulation);
    state.counters["frame_ms_median"] = frame * 1000;
    state.counters["sim_ms_median"] = sim * 1000;
    state.counters["sim_share_pct"] = frame > 0 ? 100 * sim / frame : 0;
}
// Quality 3 is the default level, 5 the highest.
BENCHMARK(BM_WindowFrame1280x720)->Arg(3)->Arg(5)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dh
