#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Camera/CameraScr.h"
#include "Scripts/Player/CharacterMovment.h"
#include "Scripts/Player/JoyStickScr.h"
#include "Scripts/Player/TouchField.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/PlayerOptions.h"
#include "tests/Scripts/RigCanvas.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

constexpr float kDegrees = 180 / 3.14159265358979f;
constexpr Vector2 kStickCentre{360, 240};  // the rig's stick on the default screen
constexpr Vector2 kLook{1360, 540};        // inside the rig's look area (x 960..1760, y 40..1040)

// The floors' rig: the look area comes before the body, so the body reads this frame's drag.
json RigScene() {
    json canvas = test::RigCanvas();
    json floor = {{"name", "Floor"}, {"position", {0, -0.5, 0}}, {"components", {{{"type", "BoxCollider"}, {"size", {100, 1, 100}}}}}};
    json player = {{"name", "Player"},
                   {"position", {0, 0.91, 0}},
                   {"components",
                    {{{"type", "CharacterController"}},
                     {{"type", "AudioSource"}},
                     {{"type", "CharacterMovment"},
                      {"_speed", 3},
                      {"_camera", "Player/Camera"},
                      {"_model", "Player"}}}},
                   {"children", {{{"name", "Camera"}}}}};
    return {{"name", "lookTest"}, {"objects", {canvas, floor, player}}};
}

class LookTest : public test::InputFixture {
protected:
    void LoadRig(float cameraSmooth) {
        LoadScene(RigScene());
        Get<CharacterMovment>("Player").cameraSmooth = cameraSmooth;
    }
    // The body's heading, degrees, positive to the right.
    float Yaw() {
        Vector3 f = Object("Player").transform.Forward();
        return std::atan2(f.x, f.z) * kDegrees;
    }
    // The camera's local pitch, degrees, negative up.
    float Pitch() {
        Quaternion q = Object("Player/Camera").transform.localRotation;
        return 2 * std::atan2(q.x, q.w) * kDegrees;
    }
    // One frame; returns the body's turn in it.
    float TurnOfFrame() {
        float before = Yaw();
        engine->Frame();
        return Yaw() - before;
    }
};

struct SmoothCase {
    const char* name;
    float cameraSmooth;  // k = cameraSmooth / 60, clamped to [0, 1]
    std::vector<float> turns, pitches;
};

// At 60 frames per second 6 pixels of drag are 1 degree. The finger goes down, moves 6 pixels
// right and up in each of two frames and then rests.
TEST_F(LookTest, YawEasesAsARateAndPitchAsAnAngleOneFrameLate) {
    const std::vector<SmoothCase> cases = {
        {"k = 0.5", 30, {0, 0, 0.5f, 0.75f, 0.375f, 0.1875f}, {0, 0, -0.5f, -1.25f, -1.625f, -1.8125f}},
        {"k = 1: the previous frame's step and target", 60, {0, 0, 1, 1, 0, 0}, {0, 0, -1, -2, -2, -2}},
        {"k above 1 is 1", 600, {0, 0, 1, 1, 0, 0}, {0, 0, -1, -2, -2, -2}},
        {"k below 0 is 0: nothing turns", -5, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    const std::vector<std::function<void()>> fingers = {
        [] { InputFeed::FingerDown(0, kLook); },
        [] { InputFeed::FingerMove(0, kLook + Vector2(6, 6)); },
        [] { InputFeed::FingerMove(0, kLook + Vector2(12, 12)); },
        [] {}, [] {}, [] {},
    };
    for (const SmoothCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRig(c.cameraSmooth);
        for (std::size_t i = 0; i < fingers.size(); ++i) {
            fingers[i]();
            EXPECT_NEAR(TurnOfFrame(), c.turns[i], 1e-4f) << "frame " << i;
            EXPECT_NEAR(Pitch(), c.pitches[i], 1e-4f) << "frame " << i;
        }
        EXPECT_EQ(Get<TouchField>("Canvas/LookArea").TouchDist, Vector2(0, 0));
    }
}

struct ClampCase {
    const char* name;
    float start, step;  // the finger's height, and its move each frame
    std::vector<float> pitches;
};

// 120 pixels a frame are 20 degrees. The target is clamped before the frame's delta is taken off,
// so the pitch passes the limit by up to one frame's delta and is pulled back once the finger rests.
TEST_F(LookTest, AFastDragPassesThePitchLimitByOneFramesDeltaAtMost) {
    const std::vector<ClampCase> cases = {
        {"up", 100, 120, {0, 0, -20, -40, -60, -80, -90, -70, -70}},
        {"down", 1000, -120, {0, 0, 20, 40, 60, 80, 90, 70, 70}},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRig(60);
        Vector2 start(kLook.x, c.start);
        for (std::size_t i = 0; i < c.pitches.size(); ++i) {
            if (i == 0) InputFeed::FingerDown(0, start);
            else if (i <= 5) InputFeed::FingerMove(0, start + Vector2(0, c.step * static_cast<float>(i)));
            engine->Frame();
            EXPECT_NEAR(Pitch(), c.pitches[i], 1e-3f) << "frame " << i;
        }
    }
}

TEST_F(LookTest, ActiveFreezesTheLookButNotTheWalkAndTheYawResumesFromTheFrozenStep) {
    LoadRig(30);
    auto& rig = Get<CharacterMovment>("Player");
    InputFeed::FingerDown(0, kLook);  // first in the touch list, as its identifier says
    InputFeed::FingerDown(1, kStickCentre + Vector2(0, 100));
    engine->Frame();
    int frame = 0;
    auto drag = [&] { InputFeed::FingerMove(0, kLook + Vector2(6.0f * static_cast<float>(++frame), 0)); };
    drag();
    EXPECT_NEAR(TurnOfFrame(), 0, 1e-4f);
    drag();
    EXPECT_NEAR(TurnOfFrame(), 0.5f, 1e-4f);
    drag();
    EXPECT_NEAR(TurnOfFrame(), 0.75f, 1e-4f);

    rig.Active = true;
    Vector3 at = Object("Player").transform.Position();
    for (int i = 0; i < 2; ++i) {
        drag();
        EXPECT_EQ(TurnOfFrame(), 0) << "the finger still drags";
    }
    Vector3 walked = Object("Player").transform.Position() - at;
    EXPECT_NEAR(std::hypot(walked.x, walked.z), 2 * 3.0f / 60, 1e-3f);

    rig.Active = false;
    drag();
    // 0.75 eases halfway toward the raw step of 1 it had when it froze.
    EXPECT_NEAR(TurnOfFrame(), 0.875f, 1e-4f);
}

struct PointerCase {
    const char* name;
    std::function<void()> press, move;
    Vector2 touchDist;  // in the frame of the move
};

// The press's identifier names the finger to follow, wherever it stands in the touch list; a mouse
// press follows the mouse.
TEST_F(LookTest, TheLookAreaFollowsTheFingerOfItsPressElseTheMouse) {
    const Vector2 elsewhere{100, 900};  // on no element
    const std::vector<PointerCase> cases = {
        {"finger 0, alone",
         [] { InputFeed::FingerDown(0, kLook); },
         [] { InputFeed::FingerMove(0, kLook + Vector2(10, 4)); InputFeed::SetMouse(kLook + Vector2(-7, 3)); },
         {10, 4}},
        {"finger 3, alone in the list",
         [] { InputFeed::FingerDown(3, kLook); InputFeed::SetMouse(kLook); },
         [] { InputFeed::FingerMove(3, kLook + Vector2(10, 4)); InputFeed::SetMouse(kLook + Vector2(-7, 3)); },
         {10, 4}},
        {"the mouse, pointer -1",
         [] { InputFeed::SetMouse(kLook); InputFeed::SetMouseButton(0, true); },
         [] { InputFeed::SetMouse(kLook + Vector2(-7, 3)); },
         {-7, 3}},
        {"finger 0 behind another finger in the list",
         [&] { InputFeed::FingerDown(9, elsewhere); InputFeed::FingerDown(0, kLook); },
         [&] { InputFeed::FingerMove(9, elsewhere + Vector2(30, 0)); InputFeed::FingerMove(0, kLook + Vector2(10, 4)); },
         {10, 4}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRig(60);
        auto& field = Get<TouchField>("Canvas/LookArea");
        c.press();
        engine->Frame();
        EXPECT_TRUE(field.Pressed);
        c.move();
        engine->Frame();
        EXPECT_EQ(field.TouchDist, c.touchDist);
    }
    // Released: no distance, however the mouse moves.
    InputFeed::FingerUp(9, elsewhere);
    InputFeed::FingerUp(0, kLook);
    InputFeed::SetMouse({0, 0});
    engine->Frame();
    EXPECT_FALSE(Get<TouchField>("Canvas/LookArea").Pressed);
    EXPECT_EQ(Get<TouchField>("Canvas/LookArea").TouchDist, Vector2(0, 0));
}

// Walking thumb and looking thumb: when the walking thumb lifts, the list shifts under the other
// finger, and the view must not jump to wherever the list's order now points.
TEST_F(LookTest, LiftingTheWalkingThumbLeavesTheViewWhereItWas) {
    LoadRig(60);
    InputFeed::FingerDown(0, kStickCentre + Vector2(0, 60));
    engine->Frame();
    InputFeed::FingerDown(1, kLook);
    engine->Frame();
    for (int i = 1; i <= 3; ++i) {
        InputFeed::FingerMove(1, kLook + Vector2(6.0f * static_cast<float>(i), 0));
        engine->Frame();
    }
    float pitch = Pitch();
    InputFeed::FingerUp(0, kStickCentre + Vector2(0, 60));
    for (int i = 0; i < 3; ++i) {
        float turn = TurnOfFrame();
        EXPECT_LE(std::fabs(turn), 1.001f) << "frame " << i;  // one frame's drag is 1 degree
        EXPECT_NEAR(Pitch(), pitch, 1e-3f) << "frame " << i;
    }
    EXPECT_TRUE(Get<TouchField>("Canvas/LookArea").Pressed);
}

// A 200 x 100 stick centred at (1560, 240) on the default screen, its knob the first child.
json JoyStickScene() {
    return {{"name", "joyTest"},
            {"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Stick"},
                  {"position", {600, -300, 0}},
                  {"components", {{{"type", "UIRect"}, {"size", {200, 100}}}, {{"type", "Image"}}, {{"type", "JoyStickScr"}}}},
                  {"children",
                   {{{"name", "Knob"}, {"components", {{{"type", "UIRect"}, {"size", {40, 40}}}, {{"type", "Image"}}}}}}}}}}}}}};
}

struct StickCase {
    const char* name;
    Vector2 offset;  // of the finger from the stick's centre
    Vector2 value, knob;
};

TEST_F(LookTest, TheJoyStickKnobStaysOnTheEllipseInscribedInItsBackground) {
    const float r = std::sqrt(0.5f);
    const std::vector<StickCase> cases = {
        {"inside", {50, 25}, {0.5f, 0.5f}, {50, 25}},
        {"right edge", {100, 0}, {1, 0}, {100, 0}},
        {"corner, normalised to length 1", {100, 50}, {r, r}, {100 * r, 50 * r}},
        {"far below", {0, -400}, {0, -1}, {0, -50}},
    };
    LoadScene(JoyStickScene());
    auto& stick = Get<JoyStickScr>("Canvas/Stick");
    const Vector2 centre{1560, 240};
    // The press places the knob as a drag does; the rest are drags of the same finger.
    InputFeed::FingerDown(1, centre + cases[0].offset);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (i > 0) InputFeed::FingerMove(1, centre + cases[i].offset);
        engine->Frame();
        EXPECT_NEAR(stick.inputVector.x, cases[i].value.x, 1e-5f);
        EXPECT_NEAR(stick.inputVector.y, cases[i].value.y, 1e-5f);
        Vector3 knob = Object("Canvas/Stick/Knob").transform.localPosition;
        EXPECT_NEAR(knob.x, cases[i].knob.x, 1e-3f);
        EXPECT_NEAR(knob.y, cases[i].knob.y, 1e-3f);
    }
    // A value of exactly 0 hands over to the virtual axis.
    InputFeed::SetAxis("Horizontal", 0.25f);
    InputFeed::SetAxis("Vertical", -0.5f);
    engine->Frame();
    EXPECT_EQ(stick.Horizontal(), 0.25f);
    EXPECT_EQ(stick.Vertical(), -1);
    InputFeed::FingerUp(1, centre);
    engine->Frame();
    EXPECT_EQ(stick.inputVector, Vector2(0, 0));
    EXPECT_EQ(Object("Canvas/Stick/Knob").transform.localPosition, Vector3(0, 0, 0));
    EXPECT_EQ(stick.Horizontal(), 0.25f);
    EXPECT_EQ(stick.Vertical(), -0.5f);
}

// The camera starts pitched 10 and yawed 30 degrees; the body stands at (2, 0, 3).
json CameraScene() {
    return {{"name", "cameraTest"},
            {"objects",
             {{{"name", "Body"}, {"position", {2, 0, 3}}},
              {{"name", "Cam"}, {"euler", {10, 30, 0}}},
              {{"name", "Look"}, {"components", {{{"type", "CameraScr"}, {"cam", "Cam"}, {"body", "Body"}}}}}}}};
}

struct RegionCase {
    const char* name;
    std::vector<Vector2> fingers;  // all go down in one frame
    int moving;                    // the finger that then moves 60 pixels left and down, staying on its side
    bool turns;
};

TEST_F(LookTest, CameraScrTurnsOnlyWhileTheSecondOrElseTheFirstTouchIsInTheUpperRight) {
    const std::vector<RegionCase> cases = {
        {"one finger inside", {{400, 400}}, 0, true},
        {"one finger at x = 260", {{260, 400}}, 0, false},
        {"one finger at y = 260", {{400, 260}}, 0, false},
        {"second inside, first outside", {{100, 100}, {400, 400}}, 1, true},
        {"first inside, second outside", {{400, 400}, {100, 100}}, 0, true},
        {"both outside", {{100, 100}, {200, 900}}, 1, false},
        {"no finger", {}, -1, false},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene(CameraScene());
        Quaternion start = Object("Cam").transform.Rotation();
        for (std::size_t i = 0; i < c.fingers.size(); ++i) InputFeed::FingerDown(static_cast<int>(i), c.fingers[i]);
        engine->Frame();
        if (c.moving >= 0) InputFeed::FingerMove(c.moving, c.fingers[c.moving] - Vector2(60, 60));
        engine->Frame();
        EXPECT_EQ(Quaternion::Angle(start, Object("Cam").transform.Rotation()) > 0.01f, c.turns);
        Vector3 at = Object("Cam").transform.Position();
        EXPECT_NEAR(at.x, 2, 1e-5f);
        EXPECT_NEAR(at.y, 1.42f, 1e-5f);
        EXPECT_NEAR(at.z, 3, 1e-5f);
    }
}

TEST_F(LookTest, CameraScrTurnsByTheDistanceFromThePressAndHoldsThePitchWithin24) {
    LoadScene(CameraScene());
    auto& look = Get<CameraScr>("Look");
    EXPECT_NEAR(look.rotX, 10, 1e-3f);
    EXPECT_NEAR(look.rotY, 30, 1e-3f);
    const Vector2 press{300, 300};
    InputFeed::FingerDown(0, press);
    engine->Frame();
    // 60 pixels right and up from the press: half a degree each at 60 frames per second, the
    // opposite way to the rig's look.
    InputFeed::FingerMove(0, press + Vector2(60, 60));
    engine->Frame();
    EXPECT_NEAR(look.rotY, 29.5f, 1e-4f);
    EXPECT_NEAR(look.rotX, 10.5f, 1e-4f);
    engine->Frame();  // held still: no turn
    EXPECT_NEAR(look.rotY, 29.5f, 1e-4f);
    InputFeed::FingerMove(0, press + Vector2(120, 60));  // still measured from the press
    engine->Frame();
    EXPECT_NEAR(look.rotY, 28.5f, 1e-4f);
    InputFeed::FingerMove(0, press + Vector2(120, 6000));
    engine->Frame();
    EXPECT_EQ(look.rotX, 24);
    Vector3 angles = Object("Cam").transform.EulerAngles();
    EXPECT_NEAR(angles.x, 24, 1e-3f);
    EXPECT_NEAR(angles.y, 27.5f, 1e-3f);
    EXPECT_NEAR(angles.z, 0, 1e-3f);
}

struct PlayerLookCase {
    const char* name;
    float sensitivity;
    bool invert;
    float yawScale, pitchScale;  // of the look at the default settings
};

// The player's settings multiply what the look components already do: the rig's eased yaw and
// pitch, and CameraScr's turn from the press.
TEST_F(LookTest, ThePlayersSensitivityScalesTheLookAndInvertFlipsItsVertical) {
    const std::vector<PlayerLookCase> cases = {
        {"default", 1, false, 1, 1},
        {"twice", 2, false, 2, 2},
        {"a quarter, the lowest", 0.25f, false, 0.25f, 0.25f},
        {"past the highest is the highest", 50, false, 4, 4},
        {"inverted", 1, true, 1, -1},
    };
    for (const PlayerLookCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerOptions::Set(engine->Prefs(), PlayerOptions::kLookSensitivity, c.sensitivity);
        PlayerOptions::Set(engine->Prefs(), PlayerOptions::kInvertLook, c.invert ? 1.0f : 0.0f);

        // The rig at k = 1: the applied step is the previous frame's raw one. 6 pixels right and
        // up are 1 degree each at the default.
        LoadRig(60);
        InputFeed::FingerDown(0, kLook);
        engine->Frame();
        InputFeed::FingerMove(0, kLook + Vector2(6, 6));
        engine->Frame();
        EXPECT_NEAR(TurnOfFrame(), c.yawScale, 1e-4f);
        EXPECT_NEAR(Pitch(), -c.pitchScale, 1e-4f);

        LoadScene(CameraScene());
        InputFeed::FingerDown(0, {300, 300});
        engine->Frame();
        InputFeed::FingerMove(0, Vector2(360, 360));
        engine->Frame();
        auto& look = Get<CameraScr>("Look");
        EXPECT_NEAR(look.rotY, 30 - 0.5f * c.yawScale, 1e-4f);
        EXPECT_NEAR(look.rotX, 10 + 0.5f * c.pitchScale, 1e-4f);
    }
}

TEST_F(LookTest, PointerScrKeepsFacingThePlayer) {
    LoadScene({{"name", "pointerTest"},
               {"objects",
                {{{"name", "Player"}, {"position", {3, 0, 3}}},
                 {{"name", "Arrow"}, {"position", {0, 0, 0}}, {"components", {{{"type", "PointerScr"}, {"player", "Player"}}}}}}}});
    Object("Player").transform.SetPosition({-4, 3, 0});
    engine->Frame();
    Vector3 f = Object("Arrow").transform.Forward();
    EXPECT_NEAR(f.x, -0.8f, 1e-5f);
    EXPECT_NEAR(f.y, 0.6f, 1e-5f);
    EXPECT_NEAR(f.z, 0, 1e-5f);
}

}  // namespace
}  // namespace dh
