#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/Objects/PianoScr.h"
#include "Scripts/GameScripts/Riddles/ClockScr.h"
#include "Scripts/GameScripts/Riddles/PaintScr.h"
#include "Scripts/Player/CharacterMovment.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/MathAsserts.h"

namespace dh {
namespace {

using nlohmann::json;
using test::Near;

constexpr int kTwoSeconds = 120;  // frames of 1/60 s

json Thing(const std::string& name, bool active = true, json components = json::array()) {
    return {{"name", name}, {"active", active}, {"components", std::move(components)}};
}
json Volume(const std::string& name, bool enabled) {
    return Thing(name, true, {{{"type", "BoxCollider"}, {"isTrigger", true}, {"enabled", enabled}}});
}

class RiddleTest : public test::EngineFixture {
protected:
    void TearDown() override {
        ExpectNoErrors();
        EngineFixture::TearDown();
    }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    void Frames(int n) { engine->Frames(n); }
};

// ---------------------------------------------------------------------------------------------
// Piano

// The piano's component sits on its own object, apart from the panel that closing hides.
class PianoTest : public RiddleTest {
protected:
    void SetUp() override {
        RiddleTest::SetUp();
        Reload();
    }
    // A fresh piano with its panel just opened.
    void Reload() {
        Load(json::array({Thing("Controls"), Thing("FlashLight"), Thing("PianoButton", false),
                          Thing("CloseButton", false), Thing("Panel", false), Thing("Note2", false),
                          Thing("EndButton", false), Volume("PianoTrig", true),
                          Thing("Piano", true,
                                {{{"type", "PianoScr"},
                                  {"flashLightButton", "FlashLight"},
                                  {"controls", "Controls"},
                                  {"pianoButton", "PianoButton"},
                                  {"pianoCloseButton", "CloseButton"},
                                  {"piano", "Panel"},
                                  {"note2", "Note2"},
                                  {"endPianoButt", "EndButton"},
                                  {"pianoCol", "PianoTrig"}}})}));
        engine->Frame();
        Piano().PianoOn();
    }
    PianoScr& Piano() { return Get<PianoScr>("Piano"); }
    void Play(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) Piano().AddN(k);
    }
    static std::vector<std::string> Symbols(const std::string& s) {
        std::vector<std::string> out;
        for (char c : s) out.emplace_back(1, c);
        return out;
    }
    bool Rewarded() { return Shown("Note2"); }
    // The end leaves the panel shut, the controls back, the prompt down and the volume off.
    void ExpectEnded() {
        EXPECT_FALSE(Shown("Panel"));
        EXPECT_TRUE(Shown("Controls"));
        EXPECT_TRUE(Shown("FlashLight"));
        EXPECT_FALSE(Shown("CloseButton"));
        EXPECT_FALSE(Shown("PianoButton"));
        EXPECT_FALSE(Shown("EndButton"));
        EXPECT_FALSE(Get<BoxCollider>("PianoTrig").enabled);
        EXPECT_TRUE(Rewarded());
    }
};

struct KeysCase {
    const char* name;
    std::vector<std::string> keys;
    bool solves;
    std::string inputAfter;
};

TEST_F(PianoTest, TheInputIsJudgedBeforeEachNewSymbolJoinsIt) {
    const std::string melody = PianoScr::kMelody;
    auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<KeysCase> cases = {
        {"the melody", Symbols(melody), true, melody},
        // The second 4 throws "442" away and starts the new attempt.
        {"a slip, then the second 4 starts over", then(Symbols("4424"), Symbols(melody.substr(1))), true, melody},
        {"a slip, then the melody from its start", then(Symbols("442"), Symbols(melody)), true, melody},
        // Every 1 after the slip is judged alone and thrown away; only the second phrase builds up.
        {"a slip, then carrying on from the middle", then(Symbols("4412"), Symbols(melody.substr(4))), false,
         "441111107"},
        // Keys of several symbols are appended whole and judged like the rest.
        {"keys of several symbols", {"44", "11111", "07", "441111107"}, true, melody},
        {"a long key past the end", then(Symbols(melody.substr(0, 17)), {"74"}), false, melody.substr(0, 17) + "74"},
        {"a wrong key alone", Symbols("2"), false, "2"},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        Play(c.keys);
        EXPECT_EQ(Piano().notes, c.inputAfter);
        Frames(kTwoSeconds);
        EXPECT_EQ(Rewarded(), c.solves);
    }
}

TEST_F(PianoTest, TheRewardFollowsTwoSecondsAfterTheLastKey) {
    Play(Symbols(PianoScr::kMelody));
    Frames(kTwoSeconds - 1);
    EXPECT_FALSE(Rewarded());
    EXPECT_TRUE(Shown("Panel"));  // still open, still taking keys
    Frames(1);
    ExpectEnded();
}

TEST_F(PianoTest, AKeyAfterTheMelodyGivesNineteenSymbolsAndTheNextClearsThem) {
    Play(Symbols(PianoScr::kMelody));
    Piano().AddN("4");
    EXPECT_EQ(Piano().notes, std::string(PianoScr::kMelody) + "4");
    Piano().AddN("1");
    EXPECT_EQ(Piano().notes, "1");
    // Only the one reward: the note taken away again stays away.
    Frames(kTwoSeconds);
    Object("Note2").SetActive(false);
    Frames(3 * kTwoSeconds);
    EXPECT_FALSE(Rewarded());
}

TEST_F(PianoTest, ClosingDuringTheWaitStillRewardsAndTakesThePromptDown) {
    Play(Symbols(PianoScr::kMelody));
    Frames(kTwoSeconds / 2);
    Piano().PianoOff();
    EXPECT_TRUE(Shown("PianoButton"));  // the player still stands at the piano
    EXPECT_FALSE(Shown("Panel"));
    Frames(kTwoSeconds / 2);
    ExpectEnded();
}

TEST_F(PianoTest, ReopeningClearsAPartialInput) {
    Play(Symbols("44111"));
    Piano().PianoOff();
    Piano().PianoOn();
    EXPECT_EQ(Piano().notes, "");
    Play(Symbols(PianoScr::kMelody));
    Frames(kTwoSeconds);
    EXPECT_TRUE(Rewarded());
}

TEST_F(PianoTest, TheSkipRewardsAtOnceAndAPendingSolveEndsTheSameWay) {
    Play(Symbols(PianoScr::kMelody));
    Piano().PianoEnd();
    ExpectEnded();
    Frames(kTwoSeconds);
    ExpectEnded();
}

// ---------------------------------------------------------------------------------------------
// Clock

constexpr Quaternion kFacing{0, -0.57f, 0, -0.82f};

// Unit rotations of the face's controls: the hour mark at +121 degrees about z, the minute mark at
// -121 degrees, and a position off both marks.
struct HandPosition {
    float z, w;
};
constexpr HandPosition kHourRight{0.8703557f, 0.4924236f};
constexpr HandPosition kMinuteRight{-0.8703557f, 0.4924236f};
constexpr HandPosition kOffMark{0.7071068f, 0.7071068f};

// The player rig (the clock finds its movement component), the face's objects, the painting above
// its stop and the clock's component on an object of its own.
class ClockTest : public RiddleTest {
protected:
    void SetUp() override {
        RiddleTest::SetUp();
        Reload(7.0f);
    }
    void Reload(float paintingZ) {
        json objects = json::array(
            {Thing("HourHand"), Thing("MinuteHand"), Thing("Panel", false), Thing("Controls"),
             Thing("ClockButton", false), Thing("FlashLight"), Thing("CloseButton", false),
             Thing("EndButton", false), Volume("ClockTrig", true), Volume("SafePinTrig", false)});
        objects.push_back({{"name", "Canvas"},
                           {"components", {{{"type", "Canvas"}}}},
                           {"children",
                            {{{"name", "Stick"},
                              {"components", {{{"type", "UIRect"}}, {{"type", "OnScreenJoystick"}}}},
                              {"children", {{{"name", "Handle"}, {"components", {{{"type", "UIRect"}}}}}}}},
                             {{"name", "TouchPad"},
                              {"components", {{{"type", "UIRect"}}, {{"type", "TouchField"}}}}}}}});
        objects.push_back({{"name", "Player"},
                           {"tag", "Player"},
                           {"position", {0, 0.91, 0}},
                           {"components",
                            {{{"type", "CharacterController"}},
                             {{"type", "AudioSource"}},
                             {{"type", "CharacterMovment"}, {"_camera", "Player/Camera"}, {"_model", "Player"}}}},
                           {"children", {{{"name", "Camera"}, {"position", {0, 0.7, 0}}}}}});
        objects.push_back({{"name", "Floor"},
                           {"position", {0, -0.5, 0}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}}});
        objects.push_back({{"name", "Painting"},
                           {"position", {3, 1.6, paintingZ}},
                           {"components",
                            {{{"type", "AudioSource"}, {"clip", "slide"}}, {{"type", "PaintScr"}, {"clock", "Clock"}}}}});
        objects.push_back(Thing("Clock", true,
                                {{{"type", "ClockScr"},
                                  {"arrowH", "HourHand"},
                                  {"arrowM", "MinuteHand"},
                                  {"clock", "Panel"},
                                  {"controls", "Controls"},
                                  {"clockButton", "ClockButton"},
                                  {"flashLightButton", "FlashLight"},
                                  {"clockCloseButton", "CloseButton"},
                                  {"touchPad", "Canvas/TouchPad"},
                                  {"paint", "Painting"},
                                  {"clockButt", "ClockButton"},
                                  {"clockEndButton", "EndButton"},
                                  {"camera", "Player/Camera"},
                                  {"player", "Player"},
                                  {"clockTrig", "ClockTrig"},
                                  {"safePinCol", "SafePinTrig"}}}));
        if (!engine) StartEngine();
        ASSERT_TRUE(engine->LoadJsonNow(
            json{{"name", "clock"}, {"assets", {{"AudioClip", {{"slide", {{"length", 1}}}}}}}, {"objects", objects}},
            "clock.json"))
            << engine->LastLoadError();
        engine->Frame();
    }

    ClockScr& Clock() { return Get<ClockScr>("Clock"); }
    void SetHour(HandPosition p) {
        Clock().ChangeZ(p.z);
        Clock().ChangeW(p.w);
        Clock().ChangeRotH();
    }
    void SetMinute(HandPosition p) {
        Clock().ChangeZ(p.z);
        Clock().ChangeW(p.w);
        Clock().ChangeRotM();
    }
    bool Ended() { return !Get<BoxCollider>("ClockTrig").enabled; }
    bool ViewHeld() {
        return Get<CharacterMovment>("Player").Active && !Get<CharacterController>("Player").enabled &&
               !Shown("Canvas/TouchPad");
    }
    bool ViewFree() {
        return !Get<CharacterMovment>("Player").Active && Get<CharacterController>("Player").enabled &&
               Shown("Canvas/TouchPad");
    }
    float PaintingZ() { return Object("Painting").transform.Position().z; }
    // How far the camera's forward is from the direction to the painting, in degrees.
    float CameraOffPainting() {
        Transform& cam = Object("Player/Camera").transform;
        Vector3 to = (Object("Painting").transform.Position() - cam.Position()).Normalized();
        float cos = Vector3::Dot(cam.Forward(), to);
        return std::acos(std::fmin(1.0f, cos)) * 57.29578f;
    }
};

struct BoundCase {
    const char* name;
    bool hourHand;  // the hand placed on the bound; the other one stands right
    bool onZ;       // which component sits on the bound
    float value;
    bool passes;
};

TEST_F(ClockTest, EachBoundOfTheMarksCountsAsInside) {
    auto below = [](float v) { return std::nextafter(v, -2.0f); };
    auto above = [](float v) { return std::nextafter(v, 2.0f); };
    const std::vector<BoundCase> cases = {
        {"minute z at -0.9", false, true, -0.9f, true},       {"minute z below -0.9", false, true, below(-0.9f), false},
        {"minute z at -0.85", false, true, -0.85f, true},     {"minute z above -0.85", false, true, above(-0.85f), false},
        {"minute w at 0.48", false, false, 0.48f, true},      {"minute w below 0.48", false, false, below(0.48f), false},
        {"minute w at 0.5", false, false, 0.5f, true},        {"minute w above 0.5", false, false, above(0.5f), false},
        {"hour z at 0.85", true, true, 0.85f, true},          {"hour z below 0.85", true, true, below(0.85f), false},
        {"hour z at 0.9", true, true, 0.9f, true},            {"hour z above 0.9", true, true, above(0.9f), false},
        {"hour w at 0.48", true, false, 0.48f, true},         {"hour w below 0.48", true, false, below(0.48f), false},
        {"hour w at 0.5", true, false, 0.5f, true},           {"hour w above 0.5", true, false, above(0.5f), false},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(7.0f);
        // The hand on the bound is placed as an earlier press left it: the test reads the hands
        // back, whatever rotation they hold. The other hand's control then runs the test.
        HandPosition right = c.hourHand ? kHourRight : kMinuteRight;
        Quaternion placed{0, 0, c.onZ ? c.value : right.z, c.onZ ? right.w : c.value};
        Object(c.hourHand ? "HourHand" : "MinuteHand").transform.localRotation = placed;
        if (c.hourHand)
            SetMinute(kMinuteRight);
        else
            SetHour(kHourRight);
        EXPECT_EQ(Ended(), c.passes);
    }
}

TEST_F(ClockTest, TheFacesControlsOnTheMarkEdgeOfTwentyPastEightPass) {
    // Unit rotations of +-120 degrees, w exactly 0.5, as the fixture's face passes them.
    SetHour({0.8660254f, 0.5f});
    SetMinute({-0.8660254f, 0.5f});
    EXPECT_TRUE(Ended());
}

struct OrderCase {
    const char* name;
    std::vector<std::pair<bool, HandPosition>> presses;  // hour hand?, position
    std::vector<bool> endedAfter;
};

TEST_F(ClockTest, TheRiddleEndsOnThePressThatPutsTheSecondHandRight) {
    const std::vector<OrderCase> cases = {
        {"hour then minute", {{true, kHourRight}, {false, kMinuteRight}}, {false, true}},
        {"minute then hour", {{false, kMinuteRight}, {true, kHourRight}}, {false, true}},
        {"hour set away again before the minute",
         {{true, kHourRight}, {true, kOffMark}, {false, kMinuteRight}, {true, kHourRight}},
         {false, false, false, true}},
        // Each hand has its own mark: the hour's rotation does not count for the minute hand.
        {"both hands on the hour mark", {{true, kHourRight}, {false, kHourRight}}, {false, false}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(7.0f);
        Clock().ClockOn();
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            auto [hour, position] = c.presses[i];
            if (hour)
                SetHour(position);
            else
                SetMinute(position);
            EXPECT_EQ(Ended(), c.endedAfter[i]) << "after press " << i;
            EXPECT_EQ(Shown("Panel"), !c.endedAfter[i]) << "after press " << i;
        }
    }
}

TEST_F(ClockTest, TheSkipWithThePanelClosedRunsTheWholeEnd) {
    // Something else hid the controls and the flashlight button; the end's ClockOff brings them
    // back, and the prompt it shows is hidden again as clockButt.
    Object("Controls").SetActive(false);
    Object("FlashLight").SetActive(false);
    Clock().EndClock();

    EXPECT_TRUE(Shown("Controls"));
    EXPECT_TRUE(Shown("FlashLight"));
    EXPECT_FALSE(Shown("ClockButton"));
    EXPECT_FALSE(Shown("Panel"));
    EXPECT_FALSE(Shown("CloseButton"));
    EXPECT_FALSE(Shown("EndButton"));
    EXPECT_FALSE(Shown("Canvas/TouchPad"));
    EXPECT_FALSE(Get<BoxCollider>("ClockTrig").enabled);
    EXPECT_TRUE(Get<BoxCollider>("SafePinTrig").enabled);
    EXPECT_TRUE(Get<PaintScr>("Painting").open);
    // The engine keeps rotations unit length; the facing is the given one scaled by 1.0014.
    Quaternion facing = Object("Player").transform.Rotation();
    EXPECT_TRUE(Near(facing, kFacing.Normalized(), 1e-5f));
    EXPECT_TRUE(Near(facing, kFacing, 0.002f));
    EXPECT_LT(CameraOffPainting(), 0.1f);
}

TEST_F(ClockTest, ThePaintingSlidesWithTheViewHeldOnItAndTheViewComesBack) {
    Frames(10);
    EXPECT_FLOAT_EQ(PaintingZ(), 7.0f);  // still until the end sets it going

    SetHour(kHourRight);
    SetMinute(kMinuteRight);
    Frames(1);
    EXPECT_NEAR(PaintingZ(), 6.98f, 1e-5f);  // a step per frame, not per second
    EXPECT_TRUE(Get<AudioSource>("Painting").isPlaying());
    EXPECT_TRUE(Clock().lookAtPaint);

    // 7.0 to 5.8 in steps of 0.02; float sums leave the 60th step a hair above the stop.
    int sliding = 1;
    while (PaintingZ() > 5.8f && sliding < 100) {
        engine->Frame();
        ++sliding;
        EXPECT_TRUE(ViewHeld()) << "frame " << sliding;
        EXPECT_LT(CameraOffPainting(), 0.1f) << "frame " << sliding;
    }
    EXPECT_EQ(sliding, 61);
    EXPECT_NEAR(PaintingZ(), 5.78f, 1e-4f);
    engine->Frame();
    EXPECT_FALSE(Clock().lookAtPaint);
    EXPECT_NEAR(PaintingZ(), 5.78f, 1e-4f);
    EXPECT_TRUE(ViewHeld());  // until the release, two seconds after the end

    Frames(kTwoSeconds - sliding - 2);
    EXPECT_TRUE(ViewHeld());
    Frames(1);
    EXPECT_TRUE(ViewFree());
}

TEST_F(ClockTest, AReleaseWhileThePaintingStillSlidesIsTakenBackTheNextFrame) {
    Reload(9.0f);  // 160 frames of sliding
    Clock().EndClock();
    Frames(kTwoSeconds);
    EXPECT_TRUE(ViewFree());
    Frames(1);
    EXPECT_TRUE(Get<CharacterMovment>("Player").Active);
    EXPECT_FALSE(Get<CharacterController>("Player").enabled);
    Frames(2 * kTwoSeconds);
    EXPECT_TRUE(ViewFree());  // the painting stopped before the second release
}

TEST_F(ClockTest, AfterTheEndEveryHoldOnTheViewIsUndoneWithinTwoSeconds) {
    Clock().EndClock();
    Frames(kTwoSeconds);
    ASSERT_TRUE(ViewFree());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Frames(37);
        // Another script takes the view as the scripted scenes do.
        Get<CharacterMovment>("Player").Active = true;
        Get<CharacterController>("Player").enabled = false;
        Object("Canvas/TouchPad").SetActive(false);
        Frames(kTwoSeconds - 37 - 1);
        EXPECT_TRUE(ViewHeld());
        Frames(1);
        EXPECT_TRUE(ViewFree());
    }
}

TEST_F(ClockTest, APaintingSlidingWithoutTheEndInThisSceneStillHandsTheViewBack) {
    // A floor restored with the painting open above its stop: it slides again, and the clock must
    // not keep the view for good.
    Get<PaintScr>("Painting").open = true;
    Frames(1);
    EXPECT_TRUE(Get<CharacterMovment>("Player").Active);
    Frames(kTwoSeconds);
    EXPECT_LE(PaintingZ(), 5.8f);
    EXPECT_TRUE(ViewFree());
    EXPECT_TRUE(Get<BoxCollider>("ClockTrig").enabled);  // the end itself did not run
}

}  // namespace
}  // namespace dh
