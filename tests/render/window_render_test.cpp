#include <filesystem>
#include <sstream>

#include "WindowFixture.h"
#include "app/console/Runner.h"
#include "app/desktop/WindowMode.h"
#include "app/render/WorldView.h"
#include "engine/render/Light.h"
#include "engine/ui/Widgets.h"

namespace dh::test {
namespace {

// The corridor fixture with a torch on the player's camera, looking down the corridor at the
// middle wall.
nlohmann::json CorridorWithTorch(float intensity) {
    nlohmann::json scene = DevScene("corridor.json");
    ObjectIn(scene, "Player/Camera")["components"].push_back(
        {{"type", "Light"}, {"lightType", "spot"}, {"intensity", intensity}, {"range", 15}, {"spotAngle", 45}});
    return scene;
}

class FlashlightPicture : public WindowFixture {};

TEST_F(FlashlightPicture, ThePoolIsBrighterThanItsSurroundingsAndSwitchingOffDarkens) {
    LoadDocument(CorridorWithTorch(1.0f));
    Steps(3);
    Image8 lit = Picture();
    double pool = MeanLuma(lit, 0.4f, 0.35f, 0.6f, 0.65f);
    double rim = (MeanLuma(lit, 0.0f, 0.0f, 0.12f, 1.0f) + MeanLuma(lit, 0.88f, 0.0f, 1.0f, 1.0f)) / 2;
    EXPECT_GT(pool, rim * 2.0) << "pool " << pool << ", edges " << rim;
    EXPECT_GT(pool, 25.0) << "the pool should be clearly visible";

    Object("Player/Camera").GetComponent<Light>()->enabled = false;
    Steps(1);
    Image8 dark = Picture();
    double poolOff = MeanLuma(dark, 0.4f, 0.35f, 0.6f, 0.65f);
    EXPECT_LT(poolOff, pool * 0.5) << "on " << pool << ", off " << poolOff;
    EXPECT_LT(MeanLuma(dark, 0, 0, 1, 1), MeanLuma(lit, 0, 0, 1, 1));
}

TEST_F(FlashlightPicture, ABrighterTorchLightsMoreAndAnEmptySceneIsDark) {
    LoadDocument(CorridorWithTorch(0.4f));
    Steps(2);
    double weak = MeanLuma(Picture(), 0.4f, 0.35f, 0.6f, 0.65f);
    LoadDocument(CorridorWithTorch(1.5f));
    Steps(2);
    double strong = MeanLuma(Picture(), 0.4f, 0.35f, 0.6f, 0.65f);
    EXPECT_GT(strong, weak * 1.3);

    // No camera at all: the film pass over darkness, nothing but grain.
    LoadDocument({{"name", "empty"}, {"objects", nlohmann::json::array()}});
    Steps(1);
    EXPECT_LT(MeanLuma(Picture(), 0, 0, 1, 1), 8.0);
}

// A post from floor to ceiling 1.5 m ahead, like a door frame's side: the torch, held below and
// to the right of the eye, throws its shadow onto the middle wall to the left of it.
TEST_F(FlashlightPicture, APostShadowsTheWallFromTheShadowedLevelsUp) {
    nlohmann::json scene = CorridorWithTorch(1.0f);
    scene["objects"].push_back({{"name", "Post"},
                                {"position", {0, 1.5, -1.5}},
                                {"scale", {0.1, 3, 0.1}},
                                {"components", {{{"type", "MeshRenderer"}, {"mesh", "cube"}}}}});
    LoadDocument(scene);
    for (int level : {0, 2, 5}) {
        game->GetRenderer().SetQuality(RenderQuality::Level(level));
        Steps(2);
        Image8 picture = Picture();
        double behind = MeanLuma(picture, 0.42f, 0.3f, 0.45f, 0.45f);
        double beside = MeanLuma(picture, 0.55f, 0.3f, 0.58f, 0.45f);
        if (RenderQuality::Level(level).shadowSize > 0)
            EXPECT_LT(behind, beside * 0.6) << "level " << level << ": shadow " << behind << ", lit " << beside;
        else
            EXPECT_GT(behind, beside * 0.8) << "level " << level << " has no shadow: " << behind << " vs " << beside;
        EXPECT_GT(beside, 20.0) << "level " << level << ": the wall is in the beam";
    }
}

// The light-per-vertex levels keep a lamp's light on the vertices while nothing changes: a lamp
// that brightens, dims or moves (a flickering bulb, a swinging one) is seen at once.
TEST_F(FlashlightPicture, ALampThatChangesRelightsTheWallsAtOnce) {
    nlohmann::json scene = DevScene("corridor.json");
    scene["objects"].push_back({{"name", "Bulb"},
                                {"position", {0, 2.2, -1}},
                                {"components", {{{"type", "Light"}, {"intensity", 1.0}, {"range", 6}}}}});
    LoadDocument(scene);
    for (int level : {2, 5}) {
        game->GetRenderer().SetQuality(RenderQuality::Level(level));
        Object("Bulb").GetComponent<Light>()->intensity = 1.0f;
        Object("Bulb").transform.SetPosition({0, 2.2f, -1});
        Steps(2);
        double lit = MeanLuma(Picture(), 0, 0, 1, 1);
        Object("Bulb").GetComponent<Light>()->intensity = 3.0f;
        Steps(1);
        double bright = MeanLuma(Picture(), 0, 0, 1, 1);
        EXPECT_GT(bright, lit * 1.3) << "level " << level << ": " << lit << " then " << bright;
        Object("Bulb").transform.SetPosition({0, 2.2f, 12});
        Steps(1);
        EXPECT_LT(MeanLuma(Picture(), 0, 0, 1, 1), bright * 0.6) << "level " << level << ": the bulb moved away";
    }
}

TEST_F(FlashlightPicture, EveryQualityLevelDrawsTheFloorsLampsAndAll) {
    for (int level = RenderQuality::kLowest; level <= RenderQuality::kHighest; ++level)
        EXPECT_NO_THROW(game->GetRenderer().BuildVariant(RenderQuality::Level(level))) << "level " << level;
    LoadDocument(DevScene("save_floor1.json"));
    Steps(3);
    const Renderer::Stats& stats = game->GetRenderer().LastStats();
    EXPECT_GT(stats.meshes, 5);
    EXPECT_LT(stats.meshes, static_cast<int>(GatherWorld(game->GetEngine().CurrentScene(), 0).items.size()))
        << "what lies outside the view is not drawn";
    EXPECT_GT(stats.lampsLit, 0);
    EXPECT_LT(stats.lampsLit, stats.meshes * stats.lights) << "lamps out of reach are left out per object";
    EXPECT_LT(stats.draws, stats.meshes) << "objects that share program, lamps and texture are drawn together";
    EXPECT_GT(MeanLuma(Picture(), 0.3f, 0.3f, 0.7f, 0.7f), 10.0) << "the torch lights the floor";
}

TEST_F(FlashlightPicture, TheScreenshotCommandWritesAPngOfTheWindow) {
    std::string dir = data.Path("shots");
    std::filesystem::create_directories(dir);
    game.reset();  // the program opens its own window
    std::ostringstream out, err;
    int code = RunProgram({"--scene-file", DevFile("corridor.json"), "--data-dir", data.Path("data"), "-e",
                           "frames 2", "-e", "screenshot " + dir + "/mid.png", "--screenshot", dir + "/end.png",
                           "--frames", "2"},
                          out, err, RunWindow);
    EXPECT_EQ(code, kExitOk) << out.str() << err.str();
    for (const char* name : {"/mid.png", "/end.png"}) {
        ASSERT_TRUE(std::filesystem::exists(dir + name)) << name;
        EXPECT_GT(std::filesystem::file_size(dir + name), 1000u) << name;
    }
}

// The menu's brightness slider lights the menu alone: a floor entered after it looks the same
// whatever the slider said.
TEST_F(FlashlightPicture, TheMenusBrightnessDoesNotCarryIntoAFloor) {
    auto floorAfterMenu = [&](float brightness) {
        EXPECT_TRUE(engine().LoadNow(0)) << engine().LastLoadError();
        Object("Canvas/SettingsMenu/BrightnessSlider").GetComponent<Slider>()->SetValue(brightness);
        Steps(2);
        EXPECT_FLOAT_EQ(engine().ambientIntensity, brightness) << "the menu itself follows the slider";
        EXPECT_TRUE(engine().LoadNow(1)) << engine().LastLoadError();
        Steps(3);
        return MeanLuma(Picture(), 0, 0, 1, 1);
    };
    double dim = floorAfterMenu(0.2f);
    double bright = floorAfterMenu(2.0f);
    // The floor's ambient is faint beside its lamps: the slider carried over moves the mean by
    // some 0.4, the grain of two runs by a few hundredths.
    EXPECT_NEAR(dim, bright, 0.15) << "after 0.2 " << dim << ", after 2 " << bright;
    EXPECT_FLOAT_EQ(engine().ambientIntensity, 1);
}

TEST(ScreenshotCommand, HeadlessRunsRefuseItWithAnErrorLine) {
    std::ostringstream out, err;
    int code = RunProgram({"--headless", "--scene-file", DevFile("corridor.json"), "-e", "screenshot x.png"},
                          out, err);
    EXPECT_EQ(code, kExitFailed);
    EXPECT_NE(out.str().find("error: screenshot needs the game window"), std::string::npos) << out.str();
    std::ostringstream out2, err2;
    EXPECT_EQ(RunProgram({"--headless", "--screenshot", "x.png"}, out2, err2), kExitUsage);
    EXPECT_NE(err2.str().find("need the game window"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace dh::test
