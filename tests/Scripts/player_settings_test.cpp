/*
 * Tests the player's stored options and the three scripts that use them: the settings panel, the
 * captions and the first-start hints. Options are read and written through the running engine's
 * preferences, while OnDisk opens the file afresh to show what a later start would find. Some
 * tests throw the engine away and start another on the same data directory, which separates what
 * was saved from what was merely held in memory. Scenes are built from JSON, and time moves only
 * when a test runs frames or seconds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/UI/CaptionsScr.h"
#include "Scripts/GameScripts/UI/FirstStartHintsScr.h"
#include "Scripts/GameScripts/UI/SettingsPanelScr.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/PlayerOptions.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;
namespace Options = PlayerOptions;

json Named(const char* name, json components) { return {{"name", name}, {"components", std::move(components)}}; }

class PlayerSettingsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
    }
    // The error check has to come first, while the engine whose errors it reads still exists.
    void TearDown() override {
        ExpectNoErrors();
        EngineFixture::TearDown();
    }
    // Goes through the current engine on each call, because tests replace the engine and a
    // reference kept from the old one would be stale.
    Preferences& Prefs() { return engine->Prefs(); }
    // What the next start would read from the disk.
    float OnDisk(const PlayerOption& option) { return Options::Get(Preferences(DataDir() + "/prefs.json"), option); }

    // The sliders are created with the range 0 to 1, so any other range seen later was set by the
    // panel. Under starts active and Hidden inactive, which gives the panel one object to bring
    // back on closing and one to leave alone.
    void LoadPanel() {
        json slider = {{{"type", "Slider"}, {"minValue", 0}, {"maxValue", 1}}};
        json text = {{{"type", "Text"}}};
        Load({Named("Volume", slider), Named("Gamma", slider), Named("Sensitivity", slider),
              Named("InvertLabel", text), Named("CaptionsLabel", text), Named("Under", json::array()),
              {{"name", "Hidden"}, {"active", false}},
              Named("Panel", {{{"type", "SettingsPanelScr"}, {"volumeSlider", "Volume"}, {"gammaSlider", "Gamma"},
                               {"sensitivitySlider", "Sensitivity"}, {"invertLabel", "InvertLabel"},
                               {"captionsLabel", "CaptionsLabel"}, {"hideWhileOpen", {"Under", "Hidden"}}}})});
        engine->Frame();
    }
    Slider& SliderAt(const char* path) { return Get<Slider>(path); }
    const std::string& Label(const char* path) { return Get<Text>(path).text; }
};

TEST_F(PlayerSettingsTest, ThePanelShowsTheStoredSettingsAndStoresEachChange) {
    // Stored before the panel is loaded, so the values it shows must have come from the
    // preferences and not from its own defaults.
    Options::Set(Prefs(), Options::kLookSensitivity, 2);
    Options::Set(Prefs(), Options::kCaptions, 1);
    LoadPanel();
    EXPECT_EQ(SliderAt("Sensitivity").value, 2);
    EXPECT_EQ(SliderAt("Sensitivity").minValue, 0.25f) << "the option's own range";
    EXPECT_EQ(SliderAt("Sensitivity").maxValue, 4);
    EXPECT_EQ(SliderAt("Volume").value, 1);
    EXPECT_EQ(SliderAt("Gamma").value, 1);
    EXPECT_EQ(Label("InvertLabel"), "Invert look: Off");
    EXPECT_EQ(Label("CaptionsLabel"), "Captions: On");

    // A drag: in force in the frame it moves, on the disk once it rests.
    SliderAt("Volume").SetValue(0.5f);
    engine->Frame();
    SliderAt("Volume").SetValue(0.25f);
    engine->Frame();
    EXPECT_EQ(Options::Get(Prefs(), Options::kMasterVolume), 0.25f);
    // The slider does not move during this frame, and that is what lets the value be written.
    // Before it, 0.25 is checked only in the engine's own preferences.
    engine->Frame();
    EXPECT_EQ(OnDisk(Options::kMasterVolume), 0.25f);
    SliderAt("Gamma").SetValue(1.8f);
    // Two frames again: the first takes the new value over, the second finds the slider at rest
    // and saves it.
    engine->Frame();
    engine->Frame();
    EXPECT_EQ(OnDisk(Options::kGamma), 1.8f);

    auto& panel = Get<SettingsPanelScr>("Panel");
    panel.ToggleInvertLook();
    panel.ToggleCaptions();
    // No frame has run since the toggles, so they must update both the label and the file at once,
    // unlike the sliders.
    EXPECT_EQ(Label("InvertLabel"), "Invert look: On");
    EXPECT_EQ(Label("CaptionsLabel"), "Captions: Off");
    EXPECT_EQ(OnDisk(Options::kInvertLook), 1);
    EXPECT_EQ(OnDisk(Options::kCaptions), 0);

    // Opened over the objects it hides; closed, those that were shown come back.
    panel.Close();
    EXPECT_FALSE(Object("Panel").activeSelf());
    EXPECT_TRUE(Object("Under").activeSelf());
    EXPECT_FALSE(Object("Hidden").activeSelf());
    panel.Open();
    EXPECT_TRUE(Object("Panel").activeSelf());
    EXPECT_FALSE(Object("Under").activeSelf());
    panel.Close();
    EXPECT_TRUE(Object("Under").activeSelf());
    EXPECT_FALSE(Object("Hidden").activeSelf()) << "hidden before, hidden after";
    // Shown again so that the reset and the frame after it run with the panel open.
    panel.Open();

    panel.ResetDefaults();
    engine->Frame();
    for (const PlayerOption* o : Options::PanelOptions()) EXPECT_EQ(OnDisk(*o), o->defaultValue) << o->key;
    EXPECT_EQ(SliderAt("Sensitivity").value, 1);
    EXPECT_EQ(SliderAt("Volume").value, 1);
    EXPECT_EQ(Label("InvertLabel"), "Invert look: Off");
}

TEST_F(PlayerSettingsTest, ABrokenPreferencesFileStartsOnTheDefaultsWithOneLogLine) {
    Options::Set(Prefs(), Options::kLookSensitivity, 3);
    // The old engine has to be gone before the file is overwritten, or its save on exit would
    // replace the broken text with a valid file.
    engine.reset();  // saved on the way out
    // The JSON breaks off after a sensitivity of 3. That value must not survive: the whole file is
    // ignored and the slider shows the default 1.
    std::ofstream(DataDir() + "/prefs.json", std::ios::trunc) << R"({"floats": {"lookSensitivity": 3, )";
    StartEngine();
    for (const PlayerOption* o : Options::PanelOptions()) EXPECT_EQ(Options::Get(Prefs(), *o), o->defaultValue) << o->key;
    EXPECT_EQ(test::CountLogLines(*engine, "preferences ignored"), 1);
    LoadPanel();  // and the panel shows them
    EXPECT_EQ(SliderAt("Sensitivity").value, 1);
}

// A listener at the origin looking along +z; a cracking door 3 metres to one side, a footstep
// loop without a caption straight ahead.
json CaptionScene(float doorX) {
    // The door must stay the second entry of "objects", because the caption test reaches it by
    // index 1 to turn it into an interface sound. The step loop plays from the start, so a caption
    // appearing for a clip that has none would be noticed.
    json line = {{{"type", "Text"}}};
    return {{"name", "captions"},
            {"assets",
             {{"AudioClip",
               {{"crack", {{"length", 0.5}, {"caption", "A door cracks"}}}, {"steps", {{"length", 0.5}}}}}}},
            {"objects",
             {{{"name", "Ear"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
              {{"name", "Door"}, {"position", {doorX, 0, 0}}, {"components", {{{"type", "AudioSource"}, {"clip", "crack"}}}}},
              {{"name", "Steps"},
               {"position", {0, 0, 3}},
               {"components", {{{"type", "AudioSource"}, {"clip", "steps"}, {"loop", true}, {"playOnAwake", true}}}}},
              {{"name", "Captions"},
               {"components", {{{"type", "CaptionsScr"}, {"lines", {"Captions/Line0", "Captions/Line1"}}}}},
               {"children", {Named("Line0", line), Named("Line1", line)}}}}}};
}

TEST_F(PlayerSettingsTest, ACaptionShowsWithItsSideWhileItsClipPlaysAndFadesAfter) {
    Options::Set(Prefs(), Options::kCaptions, 1);
    struct SideCase {
        float doorX;
        bool onPanel;  // an interface sound
        const char* line;
    };
    // The arrow depends on the side: 3 metres left or right gets one, while 0.2 metres to the
    // right is too near the middle. The last door is 300 metres to the left, yet it shows its
    // caption without an arrow because it belongs to the interface.
    for (SideCase c : {SideCase{-3, false, "\u2190 A door cracks"}, SideCase{3, false, "A door cracks \u2192"},
                       SideCase{0.2f, false, "A door cracks"}, SideCase{-300, true, "A door cracks"}}) {
        SCOPED_TRACE(c.line);
        json scene = CaptionScene(c.doorX);
        if (c.onPanel) scene["objects"][1]["components"].push_back({{"type", "UIRect"}});
        ASSERT_TRUE(engine->LoadJsonNow(scene, "captions.json")) << engine->LastLoadError();
        engine->Frame();
        // Taken anew for each case, since loading the scene again replaces the object behind the
        // reference.
        Text& line = Get<Text>("Captions/Line0");
        EXPECT_EQ(line.text, "") << "a sound without a caption shows nothing";

        Get<AudioSource>("Door").Play();
        engine->Frame();
        EXPECT_EQ(line.text, c.line);
        EXPECT_EQ(line.color.a, 1);
        // With the frame after Play this makes 25 frames, at 60 a second 0.42 s of a clip that
        // lasts 0.5 s.
        engine->Frames(24);  // 0.42 s: still playing
        EXPECT_EQ(line.color.a, 1);

        engine->Frames(36);  // ended 0.1 s ago: fading, still readable
        EXPECT_EQ(line.text, c.line);
        EXPECT_GT(line.color.a, 0.5f);
        EXPECT_LT(line.color.a, 1);
        engine->Seconds(1.5);
        EXPECT_EQ(line.text, "");
        EXPECT_EQ(Get<Text>("Captions/Line1").text, "");
    }
}

TEST_F(PlayerSettingsTest, CaptionsOffOrAPausedListenerShowNothing) {
    ASSERT_TRUE(engine->LoadJsonNow(CaptionScene(-3), "captions.json"));
    engine->Frame();
    Get<AudioSource>("Door").Play();
    engine->Frame();
    EXPECT_EQ(Get<Text>("Captions/Line0").text, "") << "captions are off by default";

    Options::Set(Prefs(), Options::kCaptions, 1);
    // The door clip keeps playing through the mute. Only three frames pass after Play, about 0.05
    // s of its 0.5 s, so the caption can appear later without a second Play.
    engine->listenerVolume = 0;  // the pause mutes everything
    engine->Frame();
    EXPECT_EQ(Get<Text>("Captions/Line0").text, "");
    engine->listenerVolume = 1;
    engine->Frame();
    EXPECT_EQ(Get<Text>("Captions/Line0").text, "\u2190 A door cracks");
}

TEST_F(PlayerSettingsTest, TheFirstStartHintsShowOnceAndTheNextStartRemembers) {
    json hints = {Named("Hints", {{{"type", "FirstStartHintsScr"}, {"hints", "Hints/Layer"}}})};
    // The layer starts inactive, so it is the script that has to show it.
    hints[0]["children"] = {{{"name", "Layer"}, {"active", false}}};
    Load(hints);
    engine->Frame();
    EXPECT_TRUE(Object("Hints/Layer").activeSelf());
    // Together with the 1.5 s further down this brackets the hints' lifetime: still there after 19
    // s of play, gone by about 20.5 s.
    engine->Seconds(19);
    EXPECT_TRUE(Object("Hints/Layer").activeSelf());
    engine->time.timeScale = 0;  // paused: out of the pause panel's way
    engine->Frame();
    EXPECT_FALSE(Object("Hints/Layer").activeSelf());
    engine->time.timeScale = 1;
    engine->Frame();
    // Hiding during a pause does not count as dismissal, so the layer returns as soon as time runs
    // again.
    EXPECT_TRUE(Object("Hints/Layer").activeSelf());
    engine->Seconds(1.5);
    EXPECT_FALSE(Object("Hints/Layer").activeSelf()) << "gone after a while of play";

    // A new engine on the same directory knows of the hints only through the saved preferences, so
    // a flag kept in memory would not pass here.
    StartEngine();  // the next start of the game
    Load(hints);
    engine->Frame();
    EXPECT_FALSE(Object("Hints/Layer").activeSelf());

    // Tapped away at once on a fresh install: remembered too.
    engine->Prefs().DeleteKey(Options::kHintsShown.key);
    // Writes the removal to disk, so the check through OnDisk at the end can find the flag only if
    // Dismiss stored it again.
    engine->Prefs().Save();
    Load(hints);
    engine->Frame();
    ASSERT_TRUE(Object("Hints/Layer").activeSelf());
    Get<FirstStartHintsScr>("Hints").Dismiss();
    // No frame runs after Dismiss, so both hiding the layer and saving the flag must happen within
    // the call.
    EXPECT_FALSE(Object("Hints/Layer").activeSelf());
    EXPECT_EQ(OnDisk(Options::kHintsShown), 1);
}

}  // namespace
}  // namespace dh
