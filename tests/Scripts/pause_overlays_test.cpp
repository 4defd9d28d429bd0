/*
 * Checks the pause panel, the saving indicator and the frame counter in a small scene built from
 * JSON. The tests call PauseScr directly, then compare the active flags of seven objects with two
 * fixed patterns and read the engine's time scale and listener volume. The indicator and the
 * counter are driven by running frames and reading their colour and text.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/FPSScr.h"
#include "Scripts/GameScripts/Menu/PauseScr.h"
#include "Scripts/GameScripts/UI/SavingTipScr.h"
#include "engine/core/Services.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

// The pause panel's buttons and the four interface groups it hides, a saving indicator and a
// frame counter.
json Overlay() {
    json objects = json::array({{{"name", "Pause"},
                                 {"components",
                                  {{{"type", "PauseScr"}, {"pauseButt", "PauseButt"}, {"resumeButt", "ResumeButt"},
                                    {"exitButton", "ExitButton"}, {"controlls", "Controls"}, {"buttons", "Buttons"},
                                    {"info", "Info"}, {"objects", "Objects"}}}}}});
    for (const char* name : {"PauseButt", "Controls", "Buttons", "Info", "Objects"}) objects.push_back({{"name", name}});
    // These two start inactive, which puts the scene in the running state before anything is
    // pressed.
    for (const char* name : {"ResumeButt", "ExitButton"}) objects.push_back({{"name", name}, {"active", false}});
    objects.push_back({{"name", "Saving"},
                       {"components", {{{"type", "Image"}, {"color", {1, 1, 1, 1}}}, {{"type", "SavingTipScr"}, {"savingImg", "Saving"}}}}});
    objects.push_back({{"name", "Fps"}, {"components", {{{"type", "Text"}}, {{"type", "FPSScr"}, {"fpsCount", "Fps"}}}}});
    objects.push_back({{"name", "Cap"}, {"components", {{{"type", "OptimizationScr"}}}}});
    return objects;
}

class OverlaysTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A catalog with a single scene gives the exit button its target: the menu at index 0.
        WriteCatalog({"menu.json"});
        Load(Overlay());
    }
    // pause button, resume, exit, then the four groups.
    std::array<bool, 7> Shown() {
        std::array<bool, 7> shown{};
        const char* names[] = {"PauseButt", "ResumeButt", "ExitButton", "Controls", "Buttons", "Info", "Objects"};
        for (int i = 0; i < 7; ++i) shown[i] = Object(names[i]).activeSelf();
        return shown;
    }
    PauseScr& Panel() { return Get<PauseScr>("Pause"); }
};

// The two patterns are exact opposites, in the order of the names in Shown().
constexpr std::array<bool, 7> kRunning{true, false, false, true, true, true, true};
constexpr std::array<bool, 7> kPaused{false, true, true, false, false, false, false};

TEST_F(OverlaysTest, PauseFreezesAndMutesAndResumeRestoresOneAndOne) {
    engine->Frame();
    // Volume and time scale start away from 1, so the test can tell that Resume sets both to 1 and
    // does not bring back 0.4 and 0.5.
    AudioListener::SetVolume(0.4f);
    Time::SetTimeScale(0.5f);
    Panel().Pause();
    EXPECT_EQ(Shown(), kPaused);
    EXPECT_EQ(engine->time.timeScale, 0);
    EXPECT_EQ(engine->listenerVolume, 0);
    double before = engine->time.time;
    engine->Frames(30);
    EXPECT_EQ(engine->time.time, before);
    // Empties the log so that the last check sees just the lines written by Resume, which is
    // expected to log "Pause".
    engine->log.TakeNew();
    Panel().Resume();
    EXPECT_EQ(Shown(), kRunning);
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_EQ(engine->listenerVolume, 1);
    EXPECT_EQ(engine->log.TakeNew(), std::vector<std::string>{"Pause"});
}

TEST_F(OverlaysTest, ChangeStateTogglesBetweenTheTwoStates) {
    Panel().ChangeState();
    EXPECT_EQ(Shown(), kPaused);
    Panel().ChangeState();
    EXPECT_EQ(Shown(), kRunning);
    Panel().Pause();
    // The pause came from Pause(), not from a toggle, so ChangeState must go by the panel's actual
    // state.
    Panel().ChangeState();
    EXPECT_EQ(Shown(), kRunning);
}

TEST_F(OverlaysTest, ExitFromThePauseReachesTheMenuWithTimeAndSoundOn) {
    Panel().Pause();
    Panel().Exit();
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_EQ(engine->listenerVolume, 1);
    EXPECT_EQ(engine->PendingLoad(), 0);
}

TEST_F(OverlaysTest, TheSavingIndicatorBlinksItsTimesThenFadesForGood) {
    auto& tip = Get<SavingTipScr>("Saving");
    Color& color = Get<Image>("Saving").color;
    // Two blinks of 128 frames each, then the last fade: clear after 128 more frames.
    tip.times = 2;
    color = Color(1, 1, 1, 1);
    int blinks = 0;
    for (int frame = 1; frame <= 3 * 128; ++frame) {
        engine->Frame();
        // Alpha falls from frame to frame and is exactly 1 again only when a blink restarts, so
        // this counts restarts. The starting value is not counted, as the first frame has already
        // lowered it.
        if (color.a == 1) ++blinks;
    }
    EXPECT_EQ(blinks, 2);
    EXPECT_EQ(tip.times, 0);
    EXPECT_LT(color.a, 0.01f);
    engine->Frames(10);
    // With the count at 0 nothing restarts the fade, and alpha runs on below zero instead of
    // stopping there.
    EXPECT_LT(color.a, 0);

    // A negative count never reaches 0: the indicator blinks without end.
    tip.times = -1;
    color = Color(1, 1, 1, 1);
    engine->Frames(129 * 5);
    // 645 frames hold at least four blinks of about 128 frames, and each lowers the count by one:
    // from -1 to -5 or less.
    EXPECT_LT(tip.times, -4);
    EXPECT_GT(color.a, 0);
}

TEST_F(OverlaysTest, TheFrameCounterShowsSixtyAtASteadySixtyAndTheCapIsSet) {
    engine->Frames(121);
    // std::stof throws if the text does not begin with a number, so an empty counter fails the
    // test too.
    float shown = std::stof(Get<Text>("Fps").text);
    EXPECT_NEAR(shown, 60, 2.5);
    EXPECT_EQ(engine->targetFrameRate, 60);
}

}  // namespace
}  // namespace dh
