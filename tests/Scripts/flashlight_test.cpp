/*
 * Runs the flashlight, battery prompt and health scripts together in a small scene built from JSON
 * and checks their state after counted frames. Each test calls LoadFlashlight first, overriding
 * only the script fields it cares about, then advances the engine by frames and presses buttons as
 * a player would. Charge and stock live in FlashlightScr, the darkness flag in HealthScr and the
 * battery last offered in BatteriesStatesScr, so one frame count often decides three scripts'
 * results. A press takes effect at once, while charge, light and darkness move on only with a
 * frame.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"
#include "Scripts/GameScripts/Objects/BatteriesStatesScr.h"
#include "Scripts/Player/HealthScr.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

// A lit torch loses this much charge in one engine frame, so expected charges are written as
// differences of it.
constexpr float kFrame = 1.0f / 60;

// The trigger box is 2 wide and centred on the battery, so it reaches 1 to each side of x. The
// marker is found by path, name + "/Point", and must match the child added below; it starts
// hidden.
json Battery(const std::string& name, int battNum, float x) {
    return {{"name", name},
            {"position", {x, 0, 0}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
              {{"type", "BattareysScr"},
               {"battNum", battNum},
               {"player", "Player"},
               {"point", name + "/Point"},
               {"battteriesBut", "Canvas/BatButton"},
               {"batStates", "Batteries"},
               {"flashlight", "Flashlight"}}}},
            {"children", {{{"name", "Point"}, {"active", false}}}}};
}

// The click is wired by names alone: target object, component type and operation must match the
// scene and the script's registered names. The prompt passes active = false, since only walking up
// to a battery may show it.
json Control(const std::string& name, const std::string& target, const std::string& component,
             const std::string& operation, bool active) {
    return {{"name", name},
            {"active", active},
            {"components",
             {{{"type", "Button"},
               {"onClick", {{{"target", target}, {"component", component}, {"operation", operation}}}}}}}};
}

// The flashlight updates before the health it tells about the dark, and its light starts off. Two
// batteries lie side by side with overlapping volumes: x from -1 to 1 and from 0.5 to 2.5.
class FlashlightTest : public test::EngineFixture {
protected:
    // Can be called several times in one test, each call loading the whole scene anew. The two
    // arguments are laid over the default fields, so a test names only what differs.
    void LoadFlashlight(json flashlight = json::object(), json health = json::object()) {
        json scr = {{"type", "FlashlightScr"},
                    {"battaries", 0},
                    {"battTime", 120},
                    {"maxIntens", 2},
                    {"minIntens", 0.5},
                    {"FlashlightPower", "Canvas/Power"},
                    {"flashlight", "Player/Camera/Torch"},
                    {"playerHealth", "Player"},
                    {"flashlightOn", true},
                    {"battariesNum", "Canvas/Count"},
                    {"light", "Player/Camera/Torch"}};
        // update replaces keys that are present and keeps the others: passing only battTime leaves
        // maxIntens at 2.
        scr.update(flashlight);
        json healthScr = {{"type", "HealthScr"}, {"health", 100}, {"healSpeed", 10}};
        healthScr.update(health);
        json body = {{"type", "BoxCollider"}, {"kinematicBody", true}, {"size", {0.2, 0.2, 0.2}}};
        json objects = json::array();
        objects.push_back({{"name", "Flashlight"}, {"components", {scr}}});
        objects.push_back(
            {{"name", "Player"},
             {"tag", "Player"},
             {"position", {100, 0, 0}},
             {"components", {body, healthScr}},
             {"children",
              {{{"name", "Camera"},
                {"children",
                 {{{"name", "Torch"}, {"active", false}, {"components", {{{"type", "Light"}, {"lightType", "spot"}}}}}}}}}}});
        // Same body and same starting point as the player, so name, tag and the missing health are
        // all that set the two apart. At x = 100 both stand far outside the battery volumes.
        objects.push_back({{"name", "Doctor"}, {"tag", "Doctor"}, {"position", {100, 0, 0}}, {"components", {body}}});
        objects.push_back({{"name", "Canvas"},
                           {"children",
                            {{{"name", "Power"}, {"components", {{{"type", "Slider"}, {"maxValue", 1}}}}},
                             {{"name", "Count"}, {"components", {{{"type", "Text"}}}}},
                             Control("BatButton", "Batteries", "BatteriesStatesScr", "GetBat", false),
                             Control("FlashButton", "Flashlight", "FlashlightScr", "FlashLightChangeState", true)}}});
        objects.push_back({{"name", "Batteries"},
                           {"components",
                            {{{"type", "BatteriesStatesScr"}, {"batteries", {"Bat0", "Bat1"}}, {"batButton", "Canvas/BatButton"}}}}});
        objects.push_back(Battery("Bat0", 0, 0));
        objects.push_back(Battery("Bat1", 1, 1.5f));
        if (!engine) StartEngine();
        ASSERT_TRUE(engine->LoadJsonNow(json{{"name", "floor"}, {"objects", objects}}, "floor.json"))
            << engine->LastLoadError();
    }
    void TearDown() override {
        ExpectNoErrors();
        EngineFixture::TearDown();
    }

    // Looked up on each call instead of being kept, because a reload replaces the scene's objects.
    FlashlightScr& Flashlight() { return Get<FlashlightScr>("Flashlight"); }
    bool Dark() { return Get<HealthScr>("Player").noBat; }
    bool Shining() { return Object("Player/Camera/Torch").activeSelf(); }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    // Moves a body and lets a physics step see it there.
    void Walk(const std::string& body, float x, float z = 0) {
        Object(body).transform.SetPosition({x, 0, z});
        // The scripts run in these frames too, so walking with a lit torch costs 2/60 of charge.
        engine->Frames(2);
    }
};

// The first four values go into the scene, the rest are what one frame must leave behind.
struct ChargeRow {
    const char* name;
    float battTime;
    int battaries;
    bool on;
    bool darkBefore;  // the darkness flag as the frame finds it
    float chargeAfter;
    int stockAfter;
    bool shining, dark;  // after the frame
};

TEST_F(FlashlightTest, OneFrameOfTheChargeTheStockAndTheDark) {
    // Take 0.01 with two spares: the frame drains it to about -0.0067, a spare resets it to 120
    // and the stock drops to 1, with the light still on. A charge that starts at or below 0 also
    // takes a spare, but the light stays off for that frame and a lit flashlight leaves the
    // darkness flag as it was.
    const ChargeRow rows[] = {
        {"shining drains a frame", 60, 0, true, true, 60 - kFrame, 0, true, false},
        {"runs out with two spares: a fresh one at once", 0.01f, 2, true, false, 120, 1, true, false},
        {"runs out with none: dark, charge left just below 0", 0.01f, 0, true, false, 0.01f - kFrame, 0, false, true},
        {"exhausted stays put", -0.005f, 0, true, true, -0.005f, 0, false, true},
        {"a spare goes into a spent charge; the flag keeps its value", -0.005f, 1, true, true, 120, 0, false, true},
        {"a charge of exactly 0 takes a spare too", 0, 1, true, false, 120, 0, false, false},
        {"switched off keeps its charge in the dark", 60, 3, false, false, 60, 3, false, true},
        {"switched off and spent takes a spare", -0.005f, 1, false, false, 120, 0, false, true},
    };
    for (const ChargeRow& row : rows) {
        SCOPED_TRACE(row.name);
        LoadFlashlight({{"battTime", row.battTime}, {"battaries", row.battaries}, {"flashlightOn", row.on}},
                       {{"noBat", row.darkBefore}});
        engine->Frame();
        // Neighbouring floats near 120 are about 8e-6 apart, so this allows for rounding yet still
        // catches one frame's drain of 0.0167.
        EXPECT_NEAR(Flashlight().battTime, row.chargeAfter, 1e-5);
        EXPECT_EQ(Flashlight().battaries, row.stockAfter);
        EXPECT_EQ(Shining(), row.shining);
        EXPECT_EQ(Dark(), row.dark);
    }
}

// A spent light gets its spare in the frame after the press and shines from the frame after that.
TEST_F(FlashlightTest, ABatteryPickedUpInTheDarkGoesInTheNextFrame) {
    // A charge of 0.01 is less than one frame's drain, so it is spent in the first of the three
    // frames.
    LoadFlashlight({{"battTime", 0.01f}, {"battaries", 0}});
    engine->Frames(3);
    ASSERT_TRUE(Dark());
    const float spent = Flashlight().battTime;
    Walk("Player", -0.5f);
    ASSERT_TRUE(Shown("Canvas/BatButton"));
    // The press only raises the stock; the charge is compared with its old value before any frame
    // has run.
    Get<Button>("Canvas/BatButton").Press();
    EXPECT_EQ(Flashlight().battaries, 1);
    EXPECT_FLOAT_EQ(Flashlight().battTime, spent);
    engine->Frame();
    EXPECT_EQ(Flashlight().battaries, 0);
    // Exactly 120, because the frame that puts the spare in drains nothing from it.
    EXPECT_EQ(Flashlight().battTime, 120);
    EXPECT_FALSE(Shining());
    engine->Frame();
    EXPECT_TRUE(Shining());
    EXPECT_FALSE(Dark());
}

struct DisplayRow {
    const char* name;
    float battTime;
    int battaries;
    float intensity;
    const char* text;
    float slider;
};

// Switched off, so that the charge holds still for the display to be read. The slider's range is
// set after its value, so a scene range shorter than a charge shows right from the second frame.
TEST_F(FlashlightTest, IntensitySliderAndStockText) {
    // Full intensity begins at 25 itself: 25 gives maxIntens 2, while 24.99 already gives
    // minIntens 0.5. There are no steps between the two.
    const DisplayRow rows[] = {
        {"exactly 25 is full intensity", 25, 0, 2, "X0", 25},
        {"just below 25 is dimmed", 24.99f, 2, 0.5f, "X2", 24.99f},
        {"a fresh charge", 120, 12, 2, "X12", 120},
        {"a spent charge shows an empty slider", -0.01f, 0, 0.5f, "X0", 0},
    };
    for (const DisplayRow& row : rows) {
        SCOPED_TRACE(row.name);
        LoadFlashlight({{"battTime", row.battTime}, {"battaries", row.battaries}, {"flashlightOn", false}});
        engine->Frames(2);
        EXPECT_FLOAT_EQ(Get<Light>("Player/Camera/Torch").intensity, row.intensity);
        EXPECT_EQ(Get<Text>("Canvas/Count").text, row.text);
        EXPECT_EQ(Get<Slider>("Canvas/Power").maxValue, 120);
        EXPECT_FLOAT_EQ(Get<Slider>("Canvas/Power").value, row.slider);
    }
}

TEST_F(FlashlightTest, TheButtonSwitchesTheLightAndTheHealthFollows) {
    LoadFlashlight({{"battTime", 60}}, {{"health", 50}});
    engine->Frame();
    Get<Button>("Canvas/FlashButton").Press();
    engine->Frames(60);
    EXPECT_FALSE(Shining());
    EXPECT_NEAR(Flashlight().battTime, 60 - kFrame, 1e-4);
    // One lit frame heals 10/60 and the sixty dark frames take 5 in all, so 50 ends near 45.17.
    EXPECT_NEAR(Get<HealthScr>("Player").health, 50 + 10 * kFrame - 5, 1e-3);
    Get<Button>("Canvas/FlashButton").Press();
    engine->Frame();
    EXPECT_TRUE(Shining());
    EXPECT_FALSE(Dark());
    // Adds to the stock without the prompt or a battery object, from 0 to 1.
    Flashlight().getBat();
    EXPECT_EQ(Flashlight().battaries, 1);
}

// The prompt takes the battery whose volume was entered last; leaving either volume hides it.
TEST_F(FlashlightTest, OverlappingBatteriesShareOnePrompt) {
    LoadFlashlight();
    engine->Frame();
    // The player's box is 0.2 wide, so here it spans -0.6 to -0.4 and stays clear of the second
    // volume, which starts at 0.5.
    Walk("Player", -0.5f);  // into the first volume
    Walk("Player", 0.75f);  // into the second as well
    EXPECT_EQ(Get<BatteriesStatesScr>("Batteries").battNum, 1);
    Get<Button>("Canvas/BatButton").Press();
    EXPECT_FALSE(Shown("Bat1"));
    EXPECT_TRUE(Shown("Bat0"));
    EXPECT_FALSE(Shown("Canvas/BatButton"));
    EXPECT_EQ(Flashlight().battaries, 1);
    Walk("Player", -0.5f);
    EXPECT_FALSE(Shown("Canvas/BatButton")) << "still inside the first volume: no new entry";

    // The pickup above hid Bat1, so the second half needs a fresh scene with both batteries.
    LoadFlashlight();
    engine->Frame();
    Walk("Player", 0.75f);
    ASSERT_TRUE(Shown("Canvas/BatButton"));
    // The box now spans 1.9 to 2.1, past the first volume's edge at 1 but short of the second's at
    // 2.5.
    Walk("Player", 2);  // out of the first volume, still in the second
    EXPECT_FALSE(Shown("Canvas/BatButton"));
    EXPECT_EQ(Flashlight().battaries, 0);
}

TEST_F(FlashlightTest, OnlyTheBodyNamedPlayerRaisesThePrompt) {
    LoadFlashlight();
    engine->Frame();
    // Neither battery has the number -1, so a write by either one would show.
    Get<BatteriesStatesScr>("Batteries").battNum = -1;
    Walk("Doctor", -0.5f);
    EXPECT_FALSE(Shown("Canvas/BatButton"));
    EXPECT_EQ(Get<BatteriesStatesScr>("Batteries").battNum, -1);
    Walk("Player", -0.5f);
    // Both bodies were inside the first volume, so this exit happens while the player still stands
    // there.
    Walk("Doctor", 100);
    EXPECT_TRUE(Shown("Canvas/BatButton")) << "the Doctor leaving hides nothing";
}

// The limit is strict: 3.99 shows the marker and 4.0 does not. The rows share one scene, so the
// last one also proves that a hidden marker comes back.
TEST_F(FlashlightTest, TheMarkerShowsWithinFourUnits) {
    const std::pair<float, bool> rows[] = {{3.99f, true}, {4.0f, false}, {4.01f, false}, {0, true}};
    LoadFlashlight();
    for (const auto& [distance, shown] : rows) {
        SCOPED_TRACE(distance);
        // Bat0 sits at the origin, so moving along z alone makes the distance exactly the row's
        // number.
        Object("Player").transform.SetPosition({0, 0, -distance});
        engine->Frame();
        EXPECT_EQ(Shown("Bat0/Point"), shown);
    }
}

}  // namespace
}  // namespace dh
