// The console's hands (walkto, lookat, tap, waitfor) on the upper floor, where the navigation
// mesh, the rig, the look area and the prompts are the game's own, and on a small panel of
// buttons laid over each other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Mathf.h"
#include "tests/app/ConsoleLines.h"
#include "tests/app/PlayScript.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class HandsOnTheUpperFloor : public ::testing::Test {
protected:
    void SetUp() override {
        InputFeed::Reset();
        ASSERT_TRUE(engine->LoadNow(Floor())) << engine->LastLoadError();
        engine->Frame();
        console = std::make_unique<Console>(*engine, out);
    }
    virtual int Floor() const { return 2; }
    void TearDown() override {
        console.reset();
        InputFeed::Reset();
    }
    // Runs one command; what it printed is in `printed`.
    bool Do(const std::string& command) {
        out.str("");
        bool ok = console->Execute(command);
        printed = test::SplitLines(out.str());
        return ok;
    }
    GameObject& At(const std::string& path) {
        GameObject* o = engine->CurrentScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    float FlatDistance(const std::string& a, const std::string& b) {
        Vector3 p = At(a).transform.Position(), q = At(b).transform.Position();
        return std::hypot(p.x - q.x, p.z - q.z);
    }

    test::TempDirectory data;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{DARKHOUSE_SCENE_DIR, data.Path("data"), 0});
    std::ostringstream out;
    std::unique_ptr<Console> console;
    std::vector<std::string> printed;
};

// The linen door is round the corner from the landing: north up the east corridor, then west. Its
// prompt shows only once the body stands at it.
TEST_F(HandsOnTheUpperFloor, WalkToGoesRoundTheCornerAndTheDoorPromptIsWaitedForAndTapped) {
    const std::string prompt = "Canvas/Buttons/DoorButton";
    EXPECT_TRUE(Do("waitfor " + prompt + " inactive 0"));
    EXPECT_FALSE(Do("waitfor " + prompt + " active 0.5"));
    EXPECT_THAT(printed, ElementsAre("error: waitfor " + prompt + ": still inactive after 0.5 s"));
    EXPECT_FALSE(Do("tap " + prompt));
    EXPECT_THAT(printed, ElementsAre("error: button \"" + prompt + "\" is not shown"));

    const long start = engine->time.frameCount;
    EXPECT_TRUE(Do("walkto World/Doors/Door3/DoorTrigger")) << ::testing::PrintToString(printed);
    EXPECT_THAT(printed, ::testing::IsEmpty());
    // About 20 of path at the body's 2.5 a second: a walk held back at a corner it has passed
    // takes several times as long.
    EXPECT_LT(engine->time.frameCount - start, 12 * 60);
    EXPECT_LE(FlatDistance("Player", "World/Doors/Door3/DoorTrigger"), 0.8f);
    EXPECT_LT(At("Player").transform.Position().x, 12.0f) << "the body turned west at the corner";

    EXPECT_TRUE(Do("waitfor " + prompt + " active 2"));
    EXPECT_FALSE(Do("waitfor " + prompt + " inactive 0.2"));
    EXPECT_TRUE(Do("tap " + prompt)) << ::testing::PrintToString(printed);
    EXPECT_TRUE(Do("get World/Doors/Door3/DoorPivot:DoorScr.open"));
    EXPECT_THAT(printed, ElementsAre("DoorScr.open = true"));
}

// Fragment B lies behind the bedroom door, locked until the linen key: the walk goes as far as
// the mesh leads, then gives up saying where.
TEST_F(HandsOnTheUpperFloor, WalkToAnUnreachableObjectFailsNamingWhereItStuck) {
    EXPECT_FALSE(Do("walkto World/Fragment"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_THAT(printed[0], AllOf(StartsWith("error: walkto World/Fragment: stuck at ("), HasSubstr("next corner ("),
                                  HasSubstr("(no path reaches it)")));
    EXPECT_GT(FlatDistance("Player", "World/Fragment"), 0.8f);
    // The fingers are off the screen again: the body stands still.
    Vector3 before = At("Player").transform.Position();
    engine->Frames(30);
    EXPECT_LT(Vector3::Distance(before, At("Player").transform.Position()), 0.01f);
}

TEST_F(HandsOnTheUpperFloor, LookAtTurnsTheViewOntoTheObjectAndLeavesItThere) {
    // Straight ahead down the corridor, then the stairs behind and below.
    for (const std::string target : {"World/LinenKey", "World/StairsDown"}) {
        EXPECT_TRUE(Do("lookat " + target)) << target << ": " << ::testing::PrintToString(printed);
        engine->Frames(30);
        const Transform& view = At("Player/Camera").transform;
        Vector3 to = At(target).transform.Position() - view.Position();
        float cosine = Vector3::Dot(view.Forward(), to) / to.Magnitude();
        EXPECT_LT(std::acos(std::fmin(cosine, 1.0f)) * Mathf::Rad2Deg, 4.0f) << target;
    }
    EXPECT_FALSE(Do("lookat Nowhere"));
    EXPECT_THAT(printed, ElementsAre("error: no object at path \"Nowhere\""));
}

// In the cellars the central passage takes the view for Nora's run and hides the look area; a
// walk up the passage holds the stick through it and arrives once the view is given back.
TEST(HandsInTheCellars, AWalkGoesOnThroughAForcedLook) {
    InputFeed::Reset();
    test::TempDirectory data;
    Engine engine(EngineConfig{DARKHOUSE_SCENE_DIR, data.Path("data"), 0});
    ASSERT_TRUE(engine.LoadNow(3)) << engine.LastLoadError();
    engine.Frame();
    std::ostringstream out;
    Console console(engine, out);
    EXPECT_TRUE(console.Execute("walkto World/Doors/Door7/DoorTrigger")) << out.str();
    EXPECT_FALSE(engine.CurrentScene().Find("World/GirlRun")->activeSelf()) << "the run was set off on the way";
    EXPECT_TRUE(console.Execute("expect World/GirlLook:LookAtGirlScr.active false")) << out.str();
    InputFeed::Reset();
}

// A button with another over it, and one switched off; each says why the tap missed it.
const char* kButtonsScene = R"([
  {"name": "Shown", "active": true},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Under", "position": [0, 0, 0], "components": [{"type": "UIRect", "size": [200, 100]},
      {"type": "Button", "onClick": [{"target": "Shown", "component": "GameObject", "operation": "SetActive",
                                      "arg": false}]}]},
    {"name": "Over", "position": [50, 0, 0], "components": [{"type": "UIRect", "size": [200, 100]},
      {"type": "Button", "onClick": [{"target": "Shown", "component": "GameObject", "operation": "SetActive",
                                      "arg": false}]}]},
    {"name": "Dim", "position": [0, 300, 0], "components": [{"type": "UIRect"},
      {"type": "Button", "interactable": false, "onClick": [{"target": "Shown", "component": "GameObject",
                                                             "operation": "SetActive", "arg": false}]}]},
    {"name": "Off", "active": false, "position": [0, -300, 0], "components": [{"type": "UIRect"},
      {"type": "Button", "onClick": [{"target": "Shown", "component": "GameObject", "operation": "SetActive",
                                      "arg": false}]}]}]}
])";

class TapTest : public test::ConsoleFixture<test::InputFixture> {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        Load(nlohmann::json::parse(kButtonsScene));
        OpenConsole();
    }
    bool Shown() { return engine->CurrentScene().Find("Shown")->activeSelf(); }
};

TEST_F(TapTest, ATapReachesOnlyTheButtonOnTop) {
    EXPECT_THAT(Run({"tap Canvas/Under"}),
                ElementsAre("error: button \"Canvas/Under\" did not take the tap: \"Canvas/Over\" is over it"));
    // The finger still came down: the button over it took the tap, as it would under a finger.
    EXPECT_FALSE(Shown());
    engine->CurrentScene().Find("Shown")->SetActive(true);
    EXPECT_THAT(Run({"tap Canvas/Off"}), ElementsAre("error: button \"Canvas/Off\" is not shown"));
    EXPECT_THAT(Run({"tap Canvas/Dim"}), ElementsAre("error: button \"Canvas/Dim\" is not interactable"));
    EXPECT_TRUE(Shown());
    EXPECT_THAT(Run({"tap Canvas/Over"}), ::testing::IsEmpty());
    EXPECT_FALSE(Shown());
}

class HandsOnTheGroundFloor : public HandsOnTheUpperFloor {
protected:
    int Floor() const override { return 1; }
};

// Beside the dining table, whose top is an island of the mesh nearer the body's middle than the
// floor is: the walk to the clock's prompt goes round the table on the floor.
TEST_F(HandsOnTheGroundFloor, WalkToStartsAndEndsOnTheFloorBesideATable) {
    At("Player").transform.SetPosition(Vector3(2.8f, 0.91f, 2.5f));
    engine->Frames(2);
    EXPECT_TRUE(Do("walkto World/Clock/ClockTrig")) << ::testing::PrintToString(printed);
    EXPECT_LE(FlatDistance("Player", "World/Clock/ClockTrig"), 0.8f);
    EXPECT_LT(At("Player").transform.Position().y, 1.0f);
}

// The servants' pocket is off the mesh, behind a squeeze too narrow for it: the walk goes to the
// mesh's end at the library's south wall and on straight for the stair, never back to the mesh.
TEST_F(HandsOnTheGroundFloor, WalkToGoesOnPastTheEndOfAPathThatStopsShort) {
    At("World/Shelf").transform.SetPosition(Vector3(12.32f, 1.0f, -18.3f));  // slid off the opening
    At("Player").transform.SetPosition(Vector3(14.0f, 0.91f, -16.0f));
    engine->Frames(2);
    EXPECT_TRUE(Do("walkto World/StairsUp")) << ::testing::PrintToString(printed);
    EXPECT_LT(At("Player").transform.Position().z, -20.0f);
}

// Standing in the squeeze behind the morning-room dresser, the mesh on both sides is about as near:
// the walk into the kitchen goes on through the gap, not back round by the doorway at z -12.
TEST_F(HandsOnTheGroundFloor, WalkToFromASqueezeGoesOnToTheSideItHeadsFor) {
    At("Player").transform.SetPosition(Vector3(-2.25f, 0.91f, -16.95f));
    engine->Frames(2);
    float northmost = -100;
    console->SetAfterFrame([&] { northmost = std::max(northmost, At("Player").transform.Position().z); });
    EXPECT_TRUE(Do("walkto World/Lights/KitchenRange 1.6")) << ::testing::PrintToString(printed);
    EXPECT_LT(northmost, -15.5f);
    EXPECT_GT(At("Player").transform.Position().x, -1.5f);
}

// The nursery's doorway is barred to the Doctor, not to the player: once the candles have opened
// its door, the walk from the corridor goes in to the picture box.
TEST_F(HandsOnTheUpperFloor, WalkToGoesThroughADoorwayBarredToTheDoctor) {
    ASSERT_TRUE(Do("set World/Doors/Door2/DoorPivot:DoorScr.close false"));
    ASSERT_TRUE(Do("set World/Doors/Door2/DoorPivot:DoorScr.open true"));
    At("Player").transform.SetPosition(Vector3(14.0f, 4.31f, -12.0f));
    engine->Frames(120);
    EXPECT_TRUE(Do("walkto World/Box/Trigger")) << ::testing::PrintToString(printed);
    EXPECT_LE(FlatDistance("Player", "World/Box/Trigger"), 0.8f);
}

// The upper floor's chain played by the hands alone (scenes/walkthrough/floor2_chain.txt): the same
// rewards as the joystick script of scenes/dev, with no timing written into the route.
TEST(WalkthroughRoutes, TheUpperFloorsChainIsPlayedWithWalksAndTapsOnly) {
    int exitCode = -1;
    const std::vector<std::string> lines =
        test::PlayScript({"--headless", "--scene", "2", "--seed", "1", "--script",
                          std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/walkthrough/floor2_chain.txt"},
                         exitCode);
    const std::vector<std::string> expected = {
        "DoorScreamerScr.once = true",            // the dress form screamed as the linen door swung
        "DoorScr.close = false",                  // the linen key unlocked the master bedroom
        "PaintsPartsScr.parts = 1",               // the torn half from Clara's pillow
        "Canvas/Panels/CandlePanel active=false",  // all eight candles lit: the panel closed itself
        "DoorScr.close = false",                  // and the nursery door unlocked
        "World/Bodies/Body1 active=false",        // the dolls left the window seat
        "World/Bodies/Body4 active=true",         // for the shelf beside the open box
        "SaveScr.lastDoorOpened = true",          // the storm-door key taken
        "scene 1 floor1",                         // down the servants' stair
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(exitCode, 0);
}

// The ground floor's first visit from a new game (scenes/walkthrough/floor1_first.txt): every
// riddle, key and door it checks holds, and it ends in the cellars.
TEST(WalkthroughRoutes, TheGroundFloorsFirstVisitEndsDownTheCellarStair) {
    int exitCode = -1;
    const std::vector<std::string> lines =
        test::PlayScript({"--headless", "--scene", "1", "--seed", "1", "--stop-at-error", "--script",
                          std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/walkthrough/floor1_first.txt"},
                         exitCode);
    std::vector<std::string> milestones;
    for (const std::string& line : lines) {
        EXPECT_THAT(line, ::testing::Not(StartsWith("error:")));
        if (line.rfind("milestone: ", 0) == 0) milestones.push_back(line.substr(11, line.find(" (frame") - 11));
    }
    EXPECT_THAT(milestones, ::testing::Contains("piano solved"));
    EXPECT_THAT(milestones, ::testing::Contains("safe open"));
    ASSERT_FALSE(milestones.empty());
    EXPECT_EQ(milestones.back(), "floor 1 left by the cellar stair");
    EXPECT_EQ(exitCode, 0);
}

// The basement's segments on Hard, where one strike kills: the cellars' first visit, then (from a
// development preamble standing in for the ground floor's release and hatch) the surgery with the
// storm-door key to the ending, and without it back to the cellar stair.
TEST(WalkthroughRoutes, TheBasementsSegmentsArePlayedWithWalksAndTapsOnlyAndNeverHit) {
    struct Case {
        std::vector<std::string> keyFlag;  // the picture box's flag, given before the hatch
        const char* segment;
        std::vector<std::string> milestones;
    };
    const std::vector<std::string> cellars = {
        "floor 3 entered", "forced look", "coal cellar battery", "torn half A", "pump passage battery",
        "quiet room trap", "Nora's note", "quiet room battery", "book", "keypad 6814", "quiet room open",
        "floor 1 again"};
    const std::vector<Case> cases = {
        {{"-e", "call SaveScr.OpenLastDoor"},
         "floor3_surgery.txt",
         {"surgery entered", "storm door open", "storm steps, not hit", "ending"}},
        {{},
         "floor3_surgery_nokey.txt",
         {"surgery entered without the key", "theatre battery", "Dr Orme's page", "passage key", "surgery door open",
          "surgery door shut behind", "floor 1 again"}},
    };
    const std::string routes = std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/walkthrough/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        std::vector<std::string> arguments = {"--headless", "--scene", "3", "--seed", "1", "--stop-at-error",
                                              "--script", routes + "floor3_cellars.txt",
                                              "-e", "set Player:HealthScr.damage 120"};
        arguments.insert(arguments.end(), c.keyFlag.begin(), c.keyFlag.end());
        arguments.push_back("--script");
        arguments.push_back(std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/dev/floor3_surgery_preamble.txt");
        arguments.push_back("--script");
        arguments.push_back(routes + c.segment);
        int exitCode = -1;
        std::vector<std::string> reached;
        for (const std::string& line : test::PlayScript(arguments, exitCode)) {
            if (line.starts_with("error")) reached.push_back(line);
            if (!line.starts_with("milestone: ")) continue;
            reached.push_back(line.substr(11, line.rfind(" (frame") - 11));
        }
        std::vector<std::string> expected = cellars;
        expected.insert(expected.end(), c.milestones.begin(), c.milestones.end());
        EXPECT_EQ(reached, expected);
        EXPECT_EQ(exitCode, 0);
    }
}

}  // namespace
}  // namespace dh
