/*
 * Plays two scripted apparitions in a small scene built as JSON and checks what each does to the
 * player's control. The player enters a trigger volume, which shows a hidden girl; she moves until
 * she meets her end volume and vanishes. One run also takes over camera and walking until it ends,
 * while the fly-by leaves both alone. The fixture loads a new scene for each test, and the tests
 * then move bodies, step frames and read the state back through its helpers.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/Camera/LookAtGirlScr.h"
#include "Scripts/Player/CharacterMovment.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/CharacterController.h"
#include "tests/Scripts/RigCanvas.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/MathAsserts.h"

namespace dh {
namespace {

using nlohmann::json;

// On the default screen the stick's centre is at (360, 240) and its half size is 100 pixels.
constexpr Vector2 kStickCentre{360, 240};

// Starts inactive, so the mover does nothing until a trigger volume shows her. Her box is a
// trigger on a kinematic body, half a unit wide, so she meets a volume 0.25 units before her
// centre gets there.
json Girl(const std::string& name, Vector3 at, json mover) {
    return {{"name", name},
            {"active", false},
            {"position", {at.x, at.y, at.z}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"kinematicBody", true}, {"size", {0.5, 1.6, 0.5}}},
              std::move(mover)}}};
}
// The box reaches one unit from its centre on each axis. A null behaviour gives a bare volume,
// which is how the end markers are made: they matter only by their name.
json Volume(const std::string& name, Vector3 at, json behaviour) {
    json components = {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}};
    if (!behaviour.is_null()) components.push_back(std::move(behaviour));
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

// The floors' rig with both apparitions, the forced look nearer the start along +z than the fly-by.
// Each run ends in a volume named "GirlDelete". The forced look comes last in the scene, so that it
// turns the camera toward where the girl stands after her own step of the frame.
json GirlsScene() {
    json canvas = test::RigCanvas();
    // One unit thick and centred at y -0.5, so its top lies at y 0.
    json floor = {{"name", "Floor"}, {"position", {0, -0.5, 0}}, {"components", {{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}}}};
    json player = {{"name", "Player"},
                   {"tag", "Player"},
                   {"position", {0, 0.91, -20}},
                   {"components",
                    {{{"type", "CharacterController"}},
                     {{"type", "AudioSource"}},
                     {{"type", "CharacterMovment"}, {"_speed", 3}, {"cameraSmooth", 30}, {"_camera", "Player/Camera"}, {"_model", "Player"}}}},
                   {"children", {{{"name", "Camera"}, {"position", {0, 0.7, 0}}}}}};
    // Named and tagged like nothing the triggers accept by name.
    json doctor = {{"name", "Doctor"},
                   {"tag", "Player"},
                   {"position", {0, 1, -40}},
                   {"components", {{{"type", "BoxCollider"}, {"kinematicBody", true}}}}};
    json look = {{"name", "Look"},
                 {"components",
                  {{{"type", "LookAtGirlScr"}, {"girl", "Girl"}, {"camera", "Player/Camera"}, {"player", "Player"}, {"touchPad", "Canvas/LookArea"}}}}};
    json speaker = {{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}, {"clip", "whoosh"}}}}};
    // Each girl's lane misses the trigger that shows her: Girl runs along z at x 4 while
    // RunTrigger ends at x 1, and Girl2 crosses at z 24 while FlyTrigger ends at z 21. The two end
    // volumes share a name, so each sits under a parent of its own.
    json objects = {canvas, floor, player, doctor, speaker,
                    Volume("RunTrigger", {0, 1, 0}, {{"type", "GirlRunScr"}, {"girl", "Girl"}, {"cam", "Look"}}),
                    Girl("Girl", {4, 1, 0}, {{"type", "GirlScr"}, {"cam", "Look"}, {"touchPad", "Canvas/LookArea"}}),
                    {{"name", "RunEnd"}, {"children", {Volume("GirlDelete", {4, 1, 12}, nullptr)}}},
                    Volume("FlyTrigger", {0, 1, 20}, {{"type", "GirlTrig"}, {"girl", "Girl2"}, {"aud", "Speaker"}}),
                    Girl("Girl2", {-10, 1, 24}, {{"type", "GirlScr2"}}),
                    {{"name", "FlyEnd"}, {"children", {Volume("GirlDelete", {14, 1, 24}, nullptr)}}},
                    look};
    // The clip is long enough to be still playing when a test looks several frames after the
    // trigger.
    return {{"name", "girls"}, {"assets", {{"AudioClip", {{"whoosh", {{"length", 30}}}}}}}, {"objects", objects}};
}

class GirlsTest : public test::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        LoadScene(GirlsScene());
    }
    // Errors are checked while the fixture is still up, before the base class takes it down.
    void TearDown() override {
        ExpectNoErrors();
        InputFixture::TearDown();
    }
    // Moving the transform alone reports no contact; the frames after it let the trigger events
    // and the scripts' answers happen before the caller checks.
    void Place(const std::string& body, Vector3 at) {
        Object(body).transform.SetPosition(at);
        engine->Frames(3);
    }
    // Drags from the centre by the full half size, so the stick is at its limit. The finger stays
    // down until the feed is reset.
    void PushStick() {
        InputFeed::FingerDown(0, kStickCentre);
        InputFeed::FingerMove(0, kStickCentre + Vector2(0, 100));
    }
    Vector3 Pos(const std::string& path) { return Object(path).transform.Position(); }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    LookAtGirlScr& Look() { return Get<LookAtGirlScr>("Look"); }
    bool Walks() { return Get<CharacterController>("Player").enabled; }
    // The flag reads the other way round from its name: true means the rig is held.
    bool LookSuspended() { return Get<CharacterMovment>("Player").Active; }
    ::testing::AssertionResult CameraFaces(Vector3 target) {
        Transform& cam = Object("Player/Camera").transform;
        return test::Near(cam.Forward(), (target - cam.Position()).Normalized(), 1e-4f);
    }
};

// The fly-by is set off before the run, because once the run has made the forced look active,
// nothing could show that the fly-by leaves it alone.
TEST_F(GirlsTest, OnlyTheBodyNamedPlayerSetsTheGirlsOffAndOnlyOnce) {
    Place("Doctor", Pos("RunTrigger"));
    Place("Doctor", Pos("FlyTrigger"));
    EXPECT_TRUE(Shown("RunTrigger"));
    EXPECT_TRUE(Shown("FlyTrigger"));
    EXPECT_FALSE(Shown("Girl"));
    EXPECT_FALSE(Shown("Girl2"));
    EXPECT_FALSE(Look().active);
    EXPECT_FALSE(Get<AudioSource>("Speaker").isPlaying());

    Place("Player", Pos("FlyTrigger"));
    EXPECT_FALSE(Shown("FlyTrigger"));
    EXPECT_TRUE(Shown("Girl2"));
    EXPECT_TRUE(Get<AudioSource>("Speaker").isPlaying());
    EXPECT_FALSE(Look().active) << "the fly-by leaves the player in control";

    Place("Player", Pos("RunTrigger"));
    EXPECT_FALSE(Shown("RunTrigger"));
    EXPECT_TRUE(Shown("Girl"));
    EXPECT_TRUE(Look().active);
}

// The forced-look girl steps per frame, so the frame rate sets her speed.
TEST_F(GirlsTest, TheForcedLookHoldsTheViewOnTheGirlUntilSheReachesTheEndAtAnyFrameRate) {
    struct Row {
        int fps;
        float unitsPerSecond;
    };
    // Both rows are the same step of 0.2 units a frame: 0.2 * 60 = 12 and 0.2 * 30 = 6 units a
    // second.
    for (Row row : {Row{60, 12}, Row{30, 6}}) {
        SCOPED_TRACE(std::to_string(row.fps) + " frames per second");
        LoadScene(GirlsScene());
        const double dt = 1.0 / row.fps;
        // Set directly instead of through Place(), whose frames would not use this row's dt.
        Object("Player").transform.SetPosition(Pos("RunTrigger"));
        while (!Shown("Girl")) engine->Frame(dt);
        PushStick();
        engine->Frame(dt);
        // Read after the look has taken hold, with the stick already pushed, so any later movement
        // would come from the stick.
        const Vector3 held = Pos("Player");
        const float from = Pos("Girl").z;
        // Half a second moves her 6 or 3 units, well short of the end volume, whose near side is
        // at z 11.
        for (int i = 0; i < row.fps / 2; ++i) {
            engine->Frame(dt);
            ASSERT_TRUE(Shown("Girl"));
            EXPECT_TRUE(CameraFaces(Pos("Girl"))) << "frame " << i;
            EXPECT_FALSE(Walks());
            EXPECT_TRUE(LookSuspended());
            EXPECT_FALSE(Shown("Canvas/LookArea"));
        }
        EXPECT_NEAR(Pos("Girl").z - from, row.unitsPerSecond / 2, 1e-3f);
        EXPECT_TRUE(test::Near(Pos("Player"), held, 0)) << "the stick moves nothing";

        // The bound keeps a girl who never vanishes from hanging the test; at 6 units a second the
        // whole run takes under two seconds.
        for (int i = 0; i < 5 * row.fps && Shown("Girl"); ++i) engine->Frame(dt);
        ASSERT_FALSE(Shown("Girl")) << "she vanishes in the end volume";
        EXPECT_TRUE(Shown("Canvas/LookArea"));
        EXPECT_FALSE(Look().active);
        // The rig takes the camera back at once: level, along the body's heading.
        engine->Frame(dt);
        EXPECT_TRUE(Walks());
        EXPECT_FALSE(LookSuspended());
        EXPECT_TRUE(test::SameRotation(Object("Player/Camera").transform.localRotation, Quaternion::Identity()));
        // Ten frames at 60 a second and `_speed` 3 cover about 0.5 units, so 0.3 leaves some
        // margin.
        const float z = Pos("Player").z;
        engine->Frames(10);
        EXPECT_GT(Pos("Player").z, z + 0.3f) << "the stick walks the player again";
        // Lifts the finger, so the next row does not begin with the stick pushed.
        InputFeed::Reset();
    }
}

// At time scale 0 no trigger events run, so a girl who kept stepping would pass her end volume
// unseen and leave the player without control for good.
TEST_F(GirlsTest, APauseMidRunHoldsTheGirlAndTheRunStillEndsAfterResuming) {
    Place("Player", Pos("RunTrigger"));
    ASSERT_TRUE(Shown("Girl"));
    engine->Frames(10);
    const float z = Pos("Girl").z;
    engine->time.timeScale = 0;
    // At 0.2 units a frame, 120 frames would be 24 units, and the volume's far side is at z 13.
    engine->Frames(120);  // long enough to carry a stepping girl past the end volume
    EXPECT_FLOAT_EQ(Pos("Girl").z, z);
    EXPECT_TRUE(Look().active);
    engine->time.timeScale = 1;
    for (int i = 0; i < 300 && Shown("Girl"); ++i) engine->Frame();
    ASSERT_FALSE(Shown("Girl")) << "she vanishes in the end volume";
    // The rig gets its flags back in a frame after she vanishes, so one more is run before they
    // are read.
    engine->Frame();
    EXPECT_FALSE(Look().active);
    EXPECT_TRUE(Walks());
    EXPECT_FALSE(LookSuspended());
    EXPECT_TRUE(Shown("Canvas/LookArea"));
}

TEST_F(GirlsTest, TheFlyByGirlDashesAtFifteenUnitsASecondAtAnyFrameRateAndVanishesAtTheEnd) {
    for (int fps : {60, 30}) {
        SCOPED_TRACE(std::to_string(fps) + " frames per second");
        LoadScene(GirlsScene());
        const double dt = 1.0 / fps;
        Object("Player").transform.SetPosition(Pos("FlyTrigger"));
        while (!Shown("Girl2")) engine->Frame(dt);
        const float from = Pos("Girl2").x;
        for (int i = 0; i < fps / 2; ++i) engine->Frame(dt);
        // Half a second at 15 units a second, whatever the number of frames.
        EXPECT_NEAR(Pos("Girl2").x - from, 7.5f, 1e-3f);
        EXPECT_TRUE(Walks());
        EXPECT_FALSE(LookSuspended());
        // About 15 units remain, roughly one second, so two seconds are enough.
        for (int i = 0; i < 2 * fps && Shown("Girl2"); ++i) engine->Frame(dt);
        EXPECT_FALSE(Shown("Girl2"));
        // The volume's centre is at x 14 and its near side at x 13. Her position can still be read
        // while she is inactive.
        EXPECT_LT(Pos("Girl2").x, 14) << "stopped at the end volume's near side";
    }
}

TEST_F(GirlsTest, WithoutTheForcedLookTheRigIsHandedBackEveryFrame) {
    // Another script that suspends the rig in this scene sees its flags rewritten.
    Get<CharacterMovment>("Player").Active = true;
    // Both flags now hold their suspended values although no forced look is running, and a single
    // frame must turn both back.
    Get<CharacterController>("Player").enabled = false;
    engine->Frame();
    EXPECT_FALSE(LookSuspended());
    EXPECT_TRUE(Walks());
}

}  // namespace
}  // namespace dh
