// What a picture of each floor costs in its window under the slowest GL the game meets (Mesa's
// software rasteriser under Xvfb), against the cheapest picture of the same geometry: every floor
// of scenes/scenes.json (indices 1 to 3) and the corridor fixture with a torch, at 1280x720 with
// each quality level's own render scale and at a phone's 2400x1080 with render scale 0.5, for every
// quality level. A case draws the game's frame and the flat baseline (bench/render/FlatBaseline)
// in turns, so both see the same load on a shared machine, and reports both medians and their
// ratio. Both fill the whole window: the baseline at the window's full size straight into it, the
// frame however the level draws it (a smaller world stretched over the window, the interface). A frame is the world and the interface drawn and finished (glFinish); the simulation and
// the swap are not in it. On a shared machine the wall clock mostly measures the other users:
// with LP_NUM_THREADS=0 the rasteriser works in the calling thread, and the *_cpu_ms counters
// (that thread's processor time) measure the work itself.
//
//   xvfb-run -a darkhouse_render_bench [--screenshots=DIR] [benchmark flags]
//
// --screenshots writes the views that docs/screenshots shows (the corridor down its length, the
// first floor's door wall with the Doctor in the torch beam) at 1280x720 and the default quality.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopGame.h"
#include "app/render/WorldView.h"
#include "bench/render/FlatBaseline.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

std::string SourceFile(const std::string& relative) { return std::string(DARKHOUSE_SOURCE_DIR) + "/" + relative; }

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

nlohmann::json* Child(nlohmann::json& list, const std::string& name) {
    for (auto& o : list)
        if (o["name"] == name) return &o;
    return nullptr;
}

struct Floor {
    std::string name;
    nlohmann::json document;
};

// The corridor has no torch of its own; the player gets one on the camera.
nlohmann::json CorridorWithTorch() {
    nlohmann::json scene = ReadJson(SourceFile("scenes/dev/corridor.json"));
    if (nlohmann::json* player = Child(scene["objects"], "Player"))
        if (nlohmann::json* camera = Child((*player)["children"], "Camera"))
            (*camera)["components"].push_back({{"type", "Light"}, {"lightType", "spot"}, {"intensity", 1.0},
                                               {"range", 15}, {"spotAngle", 45}});
    return scene;
}

// The game's floors as the scene list names them, so the bench follows the house as it is built.
std::vector<Floor> Floors() {
    std::vector<Floor> floors;
    nlohmann::json list = ReadJson(SourceFile("scenes/scenes.json"))["scenes"];
    for (std::size_t i = 1; i <= 3 && i < list.size(); ++i) {
        std::string file = list[i].get<std::string>();
        std::string name = file.substr(file.find_last_of('/') + 1);
        name = name.substr(0, name.find('.'));
        floors.push_back({name, ReadJson(SourceFile("scenes/" + file))});
    }
    floors.push_back({"corridor", CorridorWithTorch()});
    return floors;
}

struct Resolution {
    const char* name;
    int width, height;
    float renderScale;  // 0: the quality level's own
};
constexpr Resolution kResolutions[] = {{"1280x720", 1280, 720, 0}, {"2400x1080_s0.5", 2400, 1080, 0.5f}};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One window with one floor loaded, kept while the cases of that floor and resolution run.
struct Stage {
    std::string key;
    std::unique_ptr<test::TempDirectory> scratch;
    std::unique_ptr<DesktopGame> game;
    std::unique_ptr<FlatBaseline> flat;
    std::string error;
};

Stage& StageFor(const Floor& floor, const Resolution& res) {
    static Stage stage;
    std::string key = floor.name + "@" + res.name;
    if (stage.key == key) return stage;
    stage.flat.reset();
    stage.game.reset();
    stage.key = key;
    stage.error.clear();
    stage.scratch = std::make_unique<test::TempDirectory>();
    EngineConfig config;
    config.dataDir = stage.scratch->Path("data");
    stage.game = std::make_unique<DesktopGame>(MakeSdlPlatform(), config);
    WindowSettings window;
    window.width = res.width;
    window.height = res.height;
    if (!stage.game->Open(stage.error, window)) return stage;
    Vector2 size = stage.game->GetPlatform().DrawableSize();
    if (static_cast<int>(size.x) != res.width || static_cast<int>(size.y) != res.height) {
        stage.error = "the window's drawable is " + std::to_string(static_cast<int>(size.x)) + "x" +
                      std::to_string(static_cast<int>(size.y));
        return stage;
    }
    if (!stage.game->GetEngine().LoadJsonNow(floor.document, floor.name + ".json")) {
        stage.error = floor.name + " did not load: " + stage.game->GetEngine().LastLoadError();
        return stage;
    }
    // The floor's own start: the torch switches on, lamps settle.
    for (int i = 0; i < 10; ++i) stage.game->Step(1.0 / 60);
    stage.flat = std::make_unique<FlatBaseline>();
    static bool named = false;
    if (!named) {
        named = true;
        std::cerr << "GL: " << glGetString(GL_RENDERER) << ", " << glGetString(GL_VERSION) << "\n";
        std::cerr << "flat baseline: the same meshes from the same camera, depth-tested, back faces culled and what "
                     "lies outside the view left out as the game does, one colour, "
                     "no lights, no textures, no fog, no film, drawn straight into the whole window at its full "
                     "size (no render scale, no stretch, no interface); frame: the game's world at the level's "
                     "render scale, stretched over the window, and its interface\n";
    }
    return stage;
}

void BM_Floor(benchmark::State& state, const Floor* floor, Resolution res, int level) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    Stage& stage = StageFor(*floor, res);
    if (!stage.error.empty()) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    DesktopGame& game = *stage.game;
    RenderQuality quality = RenderQuality::Level(level);
    if (res.renderScale > 0) quality.renderScale = res.renderScale;
    game.GetRenderer().SetQuality(quality);
    const Scene& scene = game.GetEngine().CurrentScene();
    WorldView view = GatherWorld(scene, 0);
    // The baseline fills the whole window, as the frame does: the picture the player sees, at the
    // same size, whatever the world's own render scale.
    const int flatWidth = res.width, flatHeight = res.height;
    Platform& platform = game.GetPlatform();
    for (int i = 0; i < 5; ++i) {  // warm up: shader variants, textures, the first fills
        game.Render();
        stage.flat->Draw(view, flatWidth, flatHeight);
    }
    glFinish();

    std::vector<double> frames, flats, frameCpu, flatCpu;
    for (auto _ : state) {
        double t0 = platform.Seconds(), c0 = ThreadSeconds();
        game.Render();
        glFinish();
        double t1 = platform.Seconds(), c1 = ThreadSeconds();
        stage.flat->Draw(view, flatWidth, flatHeight);
        glFinish();
        double t2 = platform.Seconds(), c2 = ThreadSeconds();
        frames.push_back(t1 - t0);
        flats.push_back(t2 - t1);
        frameCpu.push_back(c1 - c0);
        flatCpu.push_back(c2 - c1);
    }
    double frame = Median(frames) * 1000, flat = Median(flats) * 1000;
    state.counters["frame_ms"] = frame;
    state.counters["flat_ms"] = flat;
    state.counters["ratio"] = flat > 0 ? frame / flat : 0;
    double frameWork = Median(frameCpu) * 1000, flatWork = Median(flatCpu) * 1000;
    state.counters["frame_cpu_ms"] = frameWork;
    state.counters["flat_cpu_ms"] = flatWork;
    state.counters["cpu_ratio"] = flatWork > 0 ? frameWork / flatWork : 0;
    state.counters["flat_px"] = static_cast<double>(flatWidth) * flatHeight;
    state.counters["world_px"] = static_cast<double>(static_cast<int>(res.width * quality.renderScale)) *
                                 static_cast<int>(res.height * quality.renderScale);
}

// The two views of docs/screenshots.
bool WriteScreenshots(const std::string& dir) {
    struct Shot {
        const char* file;
        nlohmann::json document;
    };
    std::vector<Shot> shots;
    shots.push_back({"corridor.png", CorridorWithTorch()});
    nlohmann::json floor = ReadJson(SourceFile("scenes/dev/save_floor1.json"));
    for (auto& o : floor["objects"]) {
        if (o["name"] == "Player") o["rotation"] = {0, 1, 0, 0};  // facing the door wall, south
        if (o["name"] == "Doctor") {
            o["active"] = true;
            o["position"] = {-0.9, 0, -4.7};
            for (auto& c : o["components"])
                if (c["type"] == "BorrowScr") c["enabled"] = false;  // stands still for the picture
        }
    }
    shots.push_back({"floor1_doctor.png", floor});
    for (auto& shot : shots) {
        test::TempDirectory scratch;
        EngineConfig config;
        config.dataDir = scratch.Path("data");
        DesktopGame game(MakeSdlPlatform(), config);
        WindowSettings window;
        std::string error;
        if (!game.Open(error, window) || !game.GetEngine().LoadJsonNow(shot.document, shot.file)) {
            std::cerr << shot.file << ": " << error << game.GetEngine().LastLoadError() << "\n";
            return false;
        }
        for (int i = 0; i < 10; ++i) game.Step(1.0 / 60);
        if (!game.Screenshot(dir + "/" + shot.file, error)) {
            std::cerr << error << "\n";
            return false;
        }
        std::cout << "wrote " << dir << "/" << shot.file << "\n";
    }
    return true;
}

}  // namespace
}  // namespace dh

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const char* flag = "--screenshots=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return dh::WriteScreenshots(argv[i] + std::strlen(flag)) ? 0 : 1;
        args.push_back(argv[i]);
    }
    static const std::vector<dh::Floor> floors = dh::Floors();
    for (const dh::Floor& floor : floors)
        for (const dh::Resolution& res : dh::kResolutions)
            for (int level = dh::RenderQuality::kLowest; level <= dh::RenderQuality::kHighest; ++level)
                benchmark::RegisterBenchmark((floor.name + "/" + res.name + "/q" + std::to_string(level)).c_str(),
                                             dh::BM_Floor, &floor, res, level)
                    ->Iterations(40)
                    ->Unit(benchmark::kMillisecond);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
