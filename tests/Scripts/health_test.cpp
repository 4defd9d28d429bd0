#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/AdsManager.h"
#include "Scripts/Player/HealthScr.h"
#include "Scripts/Player/PlayerSoundScr.h"
#include "Scripts/Player/ScareRoomScr.h"
#include "Scripts/Player/ScareScr.h"
#include "engine/ads/AdSystem.h"
#include "tests/engine/ScriptedAdService.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Services.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

constexpr int kFramesPerSecond = 60;

json Group(const std::string& name, bool active = true) { return {{"name", name}, {"active", active}}; }
json Clip(double seconds) { return {{"length", seconds}, {"layers", {{{"wave", "sine"}, {"freq", 220}}}}}; }

// The player with health, sounds and the death sequence's groups; the mouth screams, a room hums
// while anything is in it, and the ads controller talks to a scripted service. Damage images start
// clear, as a floor starts at full health. The game's own scene folder holds the settings the ads
// controller reads.
class HealthTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartGameEngine();
    }
    void LoadPlayer(json health = json::object(), json mouth = json::object()) {
        json healthScr = {{"type", "HealthScr"}, {"healthSlider", "Canvas/HealthSlider"}, {"health", 100},
                          {"damage", 70},       {"healSpeed", 10},                      {"img1", "Canvas/Img1"},
                          {"img2", "Canvas/Img2"}};
        healthScr.update(health);
        json scareScr = {{"type", "ScareScr"}, {"restartButton", "Canvas/RestartButton"},
                         {"scream", "scream"}, {"breath", "breath"},
                         {"screamed", true}};
        scareScr.update(mouth);
        json objects = json::array();
        objects.push_back({{"name", "Player"},
                           {"tag", "Player"},
                           {"components",
                            {healthScr,
                             {{"type", "Animator"}, {"parameters", {{"dead", false}, {"damaged", false}}}},
                             {{"type", "Animation"}, {"clips", {{{"name", "DoctorScreamer"}, {"length", 1.0}}}}},
                             {{"type", "PlayerSoundScr"},
                              {"anim", "Player"},
                              {"an", "Player"},
                              {"playersHealth", "Player"},
                              {"controls", "Canvas/Controls"},
                              {"buttons", "Canvas/Buttons"},
                              {"objects", "Canvas/Objects"},
                              {"info", "Canvas/Info"},
                              {"light", "Lamp"},
                              {"headLight", "HeadLight"},
                              {"mouth", "Mouth"}}}}});
        objects.push_back({{"name", "Canvas"},
                           {"children",
                            {{{"name", "HealthSlider"}, {"components", {{{"type", "Slider"}, {"maxValue", 100}}}}},
                             {{"name", "Img1"}, {"components", {{{"type", "Image"}, {"color", {1, 1, 1, 0}}}}}},
                             {{"name", "Img2"}, {"components", {{{"type", "Image"}, {"color", {1, 1, 1, 0}}}}}},
                             Group("Controls"), Group("Buttons"), Group("Objects"), Group("Info"),
                             Group("RestartButton", false)}}});
        objects.push_back(Group("Lamp"));
        objects.push_back(Group("HeadLight", false));
        objects.push_back({{"name", "Mouth"}, {"components", {{{"type", "AudioSource"}, {"loop", true}}, scareScr}}});
        objects.push_back({{"name", "Ads"}, {"components", {{{"type", "AdsManager"}}}}});
        objects.push_back({{"name", "Room"},
                           {"components",
                            {{{"type", "BoxCollider"}, {"isTrigger", true}},
                             {{"type", "AudioSource"}, {"clip", "hum"}, {"loop", true}},
                             {{"type", "ScareRoomScr"}, {"aud", "Room"}}}}});
        for (const char* body : {"Player", "Doctor"})
            objects.push_back({{"name", std::string(body) + "Body"},
                               {"children",
                                {{{"name", body}, {"position", {100, 0, 0}},
                                  {"components", {{{"type", "BoxCollider"}, {"kinematicBody", true}}}}}}}});
        json assets = {{"AudioClip", {{"scream", Clip(1)}, {"breath", Clip(2)}, {"hum", Clip(3)}}}};
        // A fresh service for every load, once the previous controller has let go of the old one.
        Load(json::array(), "blank");
        ads = &engine->System<AdSystem>()->Install<ScriptedAdService>();
        ASSERT_TRUE(engine->LoadJsonNow(json{{"name", "floor"}, {"assets", assets}, {"objects", objects}}, "floor.json"))
            << engine->LastLoadError();
    }
    void TearDown() override {
        ExpectNoErrors();
        EngineFixture::TearDown();
    }

    HealthScr& Health() { return Get<HealthScr>("Player"); }
    Color ImageColor(const std::string& name) { return Get<Image>("Canvas/" + name).color; }
    AudioSource& MouthSource() { return Get<AudioSource>("Mouth"); }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    void Seconds(double s) { engine->Frames(static_cast<int>(s * kFramesPerSecond + 0.5)); }
    std::size_t InterstitialsShown() const { return ads->JournalOf("Show interstitial").size(); }

    ScriptedAdService* ads = nullptr;
};

struct CooldownRow {
    const char* name;
    std::vector<int> callFrames;  // frames before which Damaged() is called, in order; repeats share a frame
    int hits;
};

// Calls between frames, as from a component updated earlier in the frame: a hit starts two seconds
// of game time (120 frames) in which every call is dropped.
TEST_F(HealthTest, TheCooldownTurnsAStreamOfCallsIntoOneHitEveryTwoSeconds) {
    std::vector<int> everyFrame;
    for (int f = 0; f < 300; ++f) everyFrame.push_back(f);
    const CooldownRow rows[] = {
        {"a call every frame for five seconds", everyFrame, 3},
        {"three calls in one frame", {0, 0, 0}, 1},
        {"a call a frame before the cooldown ends", {0, 119}, 1},
        {"a call as the cooldown ends", {0, 120}, 2},
        {"a dropped call neither queues nor lengthens the cooldown", {0, 60, 119, 120, 121}, 2},
    };
    for (const CooldownRow& row : rows) {
        SCOPED_TRACE(row.name);
        LoadPlayer({{"damage", 1}, {"healSpeed", 0}});
        std::size_t next = 0;
        for (int frame = 0; frame <= row.callFrames.back(); ++frame) {
            for (; next < row.callFrames.size() && row.callFrames[next] == frame; ++next) Health().Damaged();
            engine->Frame();
        }
        EXPECT_FLOAT_EQ(Health().health, 100.0f - static_cast<float>(row.hits));
    }
}

struct StrikeRow {
    const char* difficulty;
    float damage, healSpeed;
    float afterFirst;      // health right after the first hit, before any regeneration
    bool deadAtFirst;      // the death sequence starts in the frame after the first hit
    float beforeSecond;    // health when the second hit lands, two seconds on
};

// The Doctor in reach with the light on: he strikes in every frame and the cooldown lets one hit
// through every two seconds.
TEST_F(HealthTest, NormalKillsAtTheSecondHitAndHardAtTheFirst) {
    const StrikeRow rows[] = {
        {"Normal", 70, 10, 30, false, 50},
        {"Hard", 120, 5, -20, true, 0},
    };
    for (const StrikeRow& row : rows) {
        SCOPED_TRACE(row.difficulty);
        LoadPlayer({{"damage", row.damage}, {"healSpeed", row.healSpeed}});
        engine->Frame();
        Health().Damaged();
        EXPECT_FLOAT_EQ(Health().health, row.afterFirst);
        engine->Frame();
        EXPECT_EQ(Get<Animator>("Player").GetBool("dead"), row.deadAtFirst);
        EXPECT_EQ(Shown("Canvas/Controls"), !row.deadAtFirst);
        if (row.deadAtFirst) continue;
        for (int f = 1; f < 2 * kFramesPerSecond; ++f) {
            Health().Damaged();
            engine->Frame();
        }
        EXPECT_NEAR(Health().health, row.beforeSecond, 1e-3);
        Health().Damaged();
        EXPECT_NEAR(Health().health, row.beforeSecond - row.damage, 1e-3);
        engine->Frame();
        EXPECT_TRUE(Get<Animator>("Player").GetBool("dead"));
    }
}

struct DriftRow {
    const char* name;
    float start, healSpeed;
    bool dark;
    int frames;
    float health;     // after the frames
    bool hurtImages;  // the images are held opaque in the last frame, otherwise they fade
};

TEST_F(HealthTest, HealthDrainsInTheDarkAndRegrowsInTheLightWithoutBounds) {
    const DriftRow rows[] = {
        {"the dark drains full health to 0 in 20 s", 100, 10, true, 20 * kFramesPerSecond, 0, true},
        {"the dark has no floor", 0, 10, true, kFramesPerSecond, -5, true},
        {"the light regrows health", 40, 10, false, 2 * kFramesPerSecond, 60, true},
        {"regeneration overshoots 100", 99.75f, 10, false, 2, 100.0833f, false},
        {"full health in the light stays", 100, 10, false, kFramesPerSecond, 100, false},
        {"a player above 100 in the dark drains back", 100.5f, 10, true, 1, 100.5f - 5.0f / 60, false},
    };
    for (const DriftRow& row : rows) {
        SCOPED_TRACE(row.name);
        LoadPlayer({{"health", row.start}, {"healSpeed", row.healSpeed}, {"noBat", row.dark}});
        engine->Frames(row.frames - 1);
        const Color before1 = ImageColor("Img1"), before2 = ImageColor("Img2");
        engine->Frame();
        EXPECT_NEAR(Health().health, row.health, 2e-3);
        EXPECT_FLOAT_EQ(Get<Slider>("Canvas/HealthSlider").value, std::min(std::max(Health().health, 0.0f), 100.0f));
        if (row.hurtImages) {
            EXPECT_EQ(ImageColor("Img1"), (Color{141 / 255.0f, 24 / 255.0f, 24 / 255.0f, 1}));
            EXPECT_EQ(ImageColor("Img2"), Color::White());
        } else {
            EXPECT_FLOAT_EQ(ImageColor("Img1").a, before1.a - 10 / 255.0f);
            EXPECT_FLOAT_EQ(ImageColor("Img2").a, before2.a - 5 / 255.0f);
        }
    }
}

// The first frame below full shows both images; back at full they fade per frame, the red one
// gone after 26 frames, the white one after 51 (to within a float's rounding), and the alpha
// goes on below 0.
TEST_F(HealthTest, DamageImagesShowAtOnceAndFadeAtTheirOwnSpeeds) {
    LoadPlayer({{"health", 100}, {"noBat", true}});
    engine->Frame();
    EXPECT_EQ(ImageColor("Img1").a, 1);
    EXPECT_EQ(ImageColor("Img2").a, 1);
    Health().noBat = false;
    Health().health = 100;
    engine->Frames(25);
    EXPECT_GT(ImageColor("Img1").a, 0);
    engine->Frame();
    EXPECT_LE(ImageColor("Img1").a, 0);
    engine->Frames(24);
    EXPECT_GT(ImageColor("Img2").a, 5 / 255.0f - 1e-6f);
    engine->Frame();
    EXPECT_NEAR(ImageColor("Img2").a, 0, 1e-6);
    engine->Frames(10);
    EXPECT_LT(ImageColor("Img1").a, -0.5f);
}

struct TimelineRow {
    const char* name;
    bool screamed;      // the mouth's sound source is allowed to sound
    bool restartShown;  // the restart button was already shown when the wait ends
};

// Measured from the first frame with health at or below 0, in the dark so that it stays there and
// every frame queues one more screamer: 0 s interface gone, 4 s screamer and scream, 7 s restart.
TEST_F(HealthTest, TheDeathTimelineRunsAtZeroFourAndSevenSeconds) {
    const TimelineRow rows[] = {
        {"the scream sounds", true, false},
        {"screamed false silences the scream, the rest runs", false, false},
        {"the restart button already active is left alone", true, true},
    };
    for (const TimelineRow& row : rows) {
        SCOPED_TRACE(row.name);
        LoadPlayer({{"health", 0.01f}, {"noBat", true}}, {{"screamed", row.screamed}});
        engine->Frame();
        ASSERT_LE(Health().health, 0);
        const Animator& animator = Get<Animator>("Player");
        EXPECT_TRUE(Shown("HeadLight"));
        EXPECT_TRUE(animator.GetBool("dead"));
        EXPECT_TRUE(animator.GetBool("damaged"));
        for (const char* group : {"Canvas/Controls", "Canvas/Buttons", "Canvas/Objects", "Lamp", "Canvas/Info"})
            EXPECT_FALSE(Shown(group)) << group;

        engine->Frames(4 * kFramesPerSecond - 1);
        EXPECT_FALSE(Get<Animation>("Player").isPlaying());
        EXPECT_FALSE(Get<ScareScr>("Mouth").onceScream);
        engine->Frame();
        EXPECT_TRUE(Get<Animation>("Player").IsPlaying("DoctorScreamer"));
        EXPECT_TRUE(Get<ScareScr>("Mouth").onceScream);
        EXPECT_EQ(MouthSource().isPlaying(), row.screamed);
        EXPECT_FALSE(MouthSource().loop);
        EXPECT_EQ(MouthSource().clip->name, "scream");

        // The screamers queued by later frames find the latches set: nothing starts again.
        Seconds(1.5);
        EXPECT_FALSE(Get<Animation>("Player").isPlaying());
        EXPECT_FALSE(MouthSource().isPlaying());

        if (row.restartShown) Object("Canvas/RestartButton").SetActive(true);
        ads->SetLoaded(AdFormat::Interstitial, true);
        engine->Frames(3 * kFramesPerSecond - 91);
        EXPECT_EQ(Shown("Canvas/RestartButton"), row.restartShown);
        EXPECT_EQ(InterstitialsShown(), 0u);
        engine->Frame();
        EXPECT_TRUE(Shown("Canvas/RestartButton"));
        EXPECT_EQ(InterstitialsShown(), row.restartShown ? 0u : 1u);
        Seconds(2);
        EXPECT_EQ(InterstitialsShown(), row.restartShown ? 0u : 1u) << "one advertisement for one death";
    }
}

// A dead player brought back above 0 stays dead to the interface, and the screamer still comes.
TEST_F(HealthTest, RisingAboveZeroUndoesNothing) {
    LoadPlayer({{"health", -1}, {"healSpeed", 10}});
    engine->Frame();
    EXPECT_TRUE(Get<Animator>("Player").GetBool("dead"));
    Seconds(1);
    ASSERT_GT(Health().health, 0);
    Object("HeadLight").SetActive(false);
    Object("Canvas/Controls").SetActive(true);
    engine->Frame();
    EXPECT_FALSE(Shown("HeadLight"));
    EXPECT_TRUE(Shown("Canvas/Controls"));
    EXPECT_TRUE(Get<Animator>("Player").GetBool("dead"));
    Seconds(3);
    EXPECT_TRUE(Get<ScareScr>("Mouth").onceScream);
}

TEST_F(HealthTest, TheBreathPlaysOnceAndKeepsTheLoopSetting) {
    LoadPlayer();
    engine->Frame();
    ScareScr& mouth = Get<ScareScr>("Mouth");
    mouth.Breath();
    EXPECT_EQ(MouthSource().clip->name, "breath");
    EXPECT_TRUE(MouthSource().loop);
    engine->Frames(30);
    const float into = MouthSource().time();
    mouth.Breath();
    EXPECT_FLOAT_EQ(MouthSource().time(), into) << "a second breath does not restart the clip";
    EXPECT_TRUE(mouth.onceBreath);
}

// The room reacts to any body, the Doctor's too, with no tag or name test.
TEST_F(HealthTest, TheScareRoomSoundsWhileAnyBodyIsInside) {
    LoadPlayer();
    engine->Frame();
    for (const char* body : {"Player", "Doctor"}) {
        SCOPED_TRACE(body);
        GameObject& walker = Object(std::string(body) + "Body/" + body);
        walker.transform.SetPosition({0, 0, 0});
        engine->Frames(2);
        EXPECT_TRUE(Get<AudioSource>("Room").isPlaying());
        walker.transform.SetPosition({100, 0, 0});
        engine->Frames(2);
        EXPECT_FALSE(Get<AudioSource>("Room").isPlaying());
    }
}

}  // namespace
}  // namespace dh
