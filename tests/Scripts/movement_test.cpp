#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Player/CharacterMovment.h"
#include "Scripts/Player/RigidbodyWalker.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputFeed.h"
#include "tests/Scripts/RigCanvas.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

// On the default screen the stick's centre is at (360, 240) and its half size is 100 pixels.
constexpr Vector2 kStickCentre{360, 240};
constexpr float kDt = 1.0f / 60;


// The floors' rig standing on a wide floor, its feet at y = 0.01.
json RigScene(float bodyYaw) {
    json player = {{"name", "Player"},
                   {"tag", "Player"},
                   {"position", {0, 0.91, 0}},
                   {"euler", {0, bodyYaw, 0}},
                   {"components",
                    {{{"type", "CharacterController"}},
                     {{"type", "AudioSource"}, {"clip", "steps"}, {"loop", true}, {"playOnAwake", true}},
                     {{"type", "CharacterMovment"},
                      {"_speed", 3},
                      {"cameraSmooth", 30},
                      {"_camera", "Player/Camera"},
                      {"_model", "Player"}}}},
                   {"children", {{{"name", "Camera"}}}}};
    json canvas = test::RigCanvas();
    json floor = {{"name", "Floor"}, {"position", {0, -0.5, 0}}, {"components", {{{"type", "BoxCollider"}, {"size", {100, 1, 100}}}}}};
    return {{"name", "rigTest"},
            {"assets", {{"AudioClip", {{"steps", {{"length", 1}}}}}}},
            {"objects", {canvas, floor, player}}};
}

class MovementTest : public test::InputFixture {
protected:
    Vector3 BodyAt() { return Object("Player").transform.Position(); }
};

struct WalkCase {
    const char* name;
    std::optional<Vector2> stick;  // finger offset from the stick's centre; none: not touched
    float bodyYaw;
    Vector3 direction;  // of the walk, world space, at full speed
    bool footsteps;
};

TEST_F(MovementTest, TheStickWalksAlongTheBodysAxesAndStraightBackIsSilent) {
    const float r = std::sqrt(0.5f);
    const std::vector<WalkCase> cases = {
        {"straight back", Vector2(0, -100), 0, {0, 0, -1}, false},
        {"straight forward", Vector2(0, 100), 0, {0, 0, 1}, true},
        {"sideways", Vector2(100, 0), 0, {1, 0, 0}, true},
        {"back with a sideways part", Vector2(100, -100), 0, {r, 0, -r}, true},
        {"forward on a body turned right", Vector2(0, 100), 90, {1, 0, 0}, true},
        {"not touched", std::nullopt, 0, {0, 0, 0}, false},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene(RigScene(c.bodyYaw));
        Vector3 start = BodyAt();
        if (c.stick) InputFeed::FingerDown(1, kStickCentre + *c.stick);
        engine->Frames(30);
        Vector3 moved = BodyAt() - start;
        Vector3 expected = c.direction * (3 * 30 * kDt);
        EXPECT_NEAR(moved.x, expected.x, 1e-3f);
        EXPECT_NEAR(moved.z, expected.z, 1e-3f);
        EXPECT_NEAR(moved.y, 0, 0.01f) << "the floor holds the body";
        auto& steps = Get<AudioSource>("Player");
        EXPECT_EQ(steps.enabled, c.footsteps);
        EXPECT_EQ(steps.isPlaying(), c.footsteps);
    }
}

TEST_F(MovementTest, TheFallSpeedKeepsGrowingWhileTheFloorHoldsTheBody) {
    LoadScene(RigScene(0));  // one frame on the floor
    engine->Frames(119);
    float standing = BodyAt().y;
    EXPECT_NEAR(standing, 0.91f, 0.02f);
    Object("Floor").SetActive(false);
    engine->Frame();
    // The 121st frame's fall speed is 121 frames of gravity, 10 units/s^2.
    EXPECT_NEAR(standing - BodyAt().y, 121 * 10 * kDt * kDt, 1e-3f);
}

// A hole in the floor (a fault of the scene) must not drop the player for ever: once the body is
// well below where it last stood, it is put back there, with one log line.
TEST_F(MovementTest, ABodyBelowTheFloorIsPutBackWhereItLastStood) {
    LoadScene(RigScene(0));
    engine->Frames(119);
    Vector3 stood = BodyAt();
    Object("Floor").SetActive(false);
    int frames = 0;
    while (test::CountLogLines(*engine, "fell below the floor") == 0 && frames++ < 120) engine->Frame();
    ASSERT_EQ(test::CountLogLines(*engine, "fell below the floor"), 1) << "the body fell 3 units in well under 2 s";
    EXPECT_NEAR((BodyAt() - stood).Magnitude(), 0, 1e-3f);
    Object("Floor").SetActive(true);
    engine->Frames(120);
    EXPECT_NEAR(BodyAt().y, stood.y, 0.02f) << "it stands again, its fall speed gone";
    EXPECT_EQ(test::CountLogLines(*engine, "fell below the floor"), 1);
}

// The alternative rig: the joystick and a FixedTouchField feed the walker on the same object.
json WalkerScene(bool controller, bool wall) {
    json walker = {{"name", "Walker"},
                   {"components",
                    {{{"type", "PlayerTransform"}, {"moveJoystick", "Canvas/Stick"}, {"TouchField", "Canvas/Look"}},
                     {{"type", "RigidbodyWalker"}, {"cam", "Walker/Cam"}}}},
                   {"children", {{{"name", "Cam"}}}}};
    if (controller) walker["components"].push_back({{"type", "CharacterController"}});
    json canvas = test::RigCanvas("FixedTouchField", "Look");
    json objects = {canvas, walker};
    if (wall) objects.push_back({{"name", "Wall"}, {"position", {0, 0, 1.5}}, {"components", {{{"type", "BoxCollider"}, {"size", {10, 10, 1}}}}}});
    return {{"name", "walkerTest"}, {"objects", objects}};
}

struct WalkerCase {
    const char* name;
    bool controller, wall;
    float z;  // after a second at full forward deflection
};

TEST_F(MovementTest, TheWalkerWalksWithItsControllerWhenItHasOne) {
    const std::vector<WalkerCase> cases = {
        {"transform, open floor", false, false, 4},
        {"transform, passes the wall", false, true, 4},
        {"controller, open floor", true, false, 4},
        {"controller, stops at the wall", true, true, 1 - 0.3f},  // the wall's face minus the radius
    };
    for (const WalkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene(WalkerScene(c.controller, c.wall));
        InputFeed::FingerDown(1, kStickCentre + Vector2(0, 100));
        engine->Frames(60);
        EXPECT_NEAR(Object("Walker").transform.Position().z, c.z, 0.02f);
        EXPECT_EQ(Get<RigidbodyWalker>("Walker").RunAxis, Vector2(0, 1));
    }
}

TEST_F(MovementTest, TheWalkerTurnsByTheLookAreasDragAndHoldsThePitchAt80) {
    LoadScene(WalkerScene(false, false));
    const Vector2 look{1360, 300};
    InputFeed::FingerDown(0, look);
    engine->Frame();
    // 50 pixels right and 150 up a frame: 10 degrees of yaw, 30 of pitch at sensitivity 0.2.
    for (int i = 1; i <= 4; ++i) {
        InputFeed::FingerMove(0, look + Vector2(50, 150) * static_cast<float>(i));
        engine->Frame();
    }
    EXPECT_EQ(Get<RigidbodyWalker>("Walker").lookSettings.LookAxis, Vector2(50, 150));
    Vector3 forward = Object("Walker").transform.Forward();
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 180 / 3.14159265f, 40, 1e-3f);
    Vector3 camForward = Object("Walker/Cam").transform.localRotation.Forward();
    EXPECT_NEAR(std::asin(camForward.y) * 180 / 3.14159265f, 80, 1e-3f) << "looks up, no further than 80";
}

}  // namespace
}  // namespace dh
