#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace dh {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kStand = 0.9f;  // the default body's centre above its feet

nlohmann::json Vec(Vector3 v) { return {v.x, v.y, v.z}; }

nlohmann::json Box(const std::string& name, Vector3 position, Vector3 size, Vector3 euler = {0, 0, 0},
                   bool enabled = true) {
    return {{"name", name},
            {"position", Vec(position)},
            {"euler", Vec(euler)},
            {"components", {{{"type", "BoxCollider"}, {"size", Vec(size)}, {"enabled", enabled}}}}};
}
// A floor whose top is y = 0.
nlohmann::json Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
nlohmann::json Player(Vector3 position) {
    return {{"name", "Player"}, {"position", Vec(position)}, {"components", {{{"type", "CharacterController"}}}}};
}

class Controller : public test::EngineFixture {
protected:
    CharacterController& Body() { return Get<CharacterController>("Player"); }
    Vector3 Where() { return Object("Player").transform.Position(); }
    GameObject& Named(const std::string& name) {
        for (auto& o : engine->CurrentScene().Objects())
            if (o->name == name) return *o;
        throw std::runtime_error("no object named " + name);
    }

    // Walks at a steady velocity (m/s, gravity included) for whole frames; returns the last flags.
    int Walk(Vector3 velocity, double seconds, const std::function<void()>& eachFrame = {}) {
        int flags = 0;
        int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            engine->Frame();
            flags = Body().Move(velocity * engine->time.deltaTime);
            if (eachFrame) eachFrame();
        }
        return flags;
    }
};

TEST_F(Controller, RestsOnTheFloorUnderGravityWithoutSinkingOrJitter) {
    // Its own box and a solid child that rides along must not hold it up.
    auto player = Player({0, 1.2f, 0});
    player["components"].push_back({{"type", "BoxCollider"}, {"size", {1, 1, 1}}});
    player["children"] = {{{"name", "Lamp"},
                           {"position", {0, 0.5, 0.4}},
                           {"components", {{{"type", "SphereCollider"}, {"radius", 0.2}}}}}};
    Load({Floor(), player});
    Walk({0, -kGravity, 0}, 0.5);
    int frame = 0;
    int flags = Walk({0, -kGravity, 0}, 2.0, [&] {
        ++frame;
        ASSERT_NEAR(Where().y, kStand, 1e-3f) << "frame " << frame;
        ASSERT_TRUE(Body().isGrounded) << "frame " << frame;
    });
    EXPECT_EQ(flags, CharacterController::Below);
    EXPECT_NEAR(Body().velocity.y, 0.0f, 1e-3f);

    // Walking keeps it on the floor, and velocity is the displacement over the frame.
    Walk({1.5f, -kGravity, 0}, 1.0, [&] { ASSERT_NEAR(Where().y, kStand, 1e-3f); });
    EXPECT_NEAR(Where().x, 1.5f, 1e-3f);
    EXPECT_NEAR(Body().velocity.x, 1.5f, 1e-3f);

    // With game time stopped a move still moves, but there is no frame time to divide by.
    engine->time.timeScale = 0;
    Walk({1.5f, 0, 0}, 1.0 / 60);
    EXPECT_EQ(Body().velocity, Vector3::Zero());
}

// The player's fall speed keeps growing while it stands, so single moves get very long.
TEST_F(Controller, FallsOfAnyLengthLandOnAThinFloor) {
    for (float fall : {0.5f, 25.0f, 3000.0f, 1e6f}) {
        Load({Box("Slab", {0, -0.05f, 0}, {10, 0.1f, 10}), Player({0, 20, 0})});
        engine->Frame();
        EXPECT_EQ(Body().Move({0.1f, -fall, 0}), fall < 19 ? CharacterController::None : CharacterController::Below)
            << fall;
        if (fall < 19) continue;
        EXPECT_NEAR(Where().y, kStand, 1e-3f) << fall;
        EXPECT_NEAR(Where().x, 0.1f, 1e-3f) << fall;
        EXPECT_TRUE(Body().isGrounded) << fall;
    }
}

TEST_F(Controller, SlidesAlongAWallAt45Degrees) {
    // The wall's face toward the body lies 0.1 before the plane x + z = 0.
    Load({Floor(), Box("Wall", {0, 1.5f, 0}, {30, 3, 0.2f}, {0, 45, 0}), Player({0, kStand, -3})});
    const Vector3 normal = Vector3(1, 0, 1).Normalized(), along = Vector3(-1, 0, 1).Normalized();
    const Vector3 start = Where();
    int flags = Walk({0, -kGravity, 2}, 2.0);
    EXPECT_NEAR(Vector3::Dot(Where(), normal), -0.1f - 0.3f, 1e-3f);
    // Sliding keeps the share of the walk that runs along the wall: 2 m/s * 2 s * cos 45.
    EXPECT_NEAR(Vector3::Dot(Where() - start, along), 4 * std::sqrt(0.5f), 0.01f);
    EXPECT_NEAR(Where().y, kStand, 1e-3f);
    EXPECT_EQ(flags, CharacterController::Sides | CharacterController::Below);
}

TEST_F(Controller, ObstaclesOfEveryShapeStopABodyWalkingStraightAtThem) {
    // "Target" is what the body walks at, along the target's forward axis.
    auto doorLeaf = [](float angle, bool enabled) {
        nlohmann::json leaf = Box("Target", {0.5f, 1, 0}, {1, 2, 0.05f}, {0, 0, 0}, enabled);
        return nlohmann::json{{"name", "Hinge"}, {"position", {-0.5, 0, 2}}, {"euler", {0, angle, 0}},
                              {"children", {leaf}}};
    };
    struct Case {
        const char* what;
        nlohmann::json obstacle;
        float stopAt;  // where the body's axis ends, before the target's centre; negative: passed through
    };
    const std::vector<Case> cases = {
        {"door leaf at rest", doorLeaf(0, true), 0.025f + 0.3f},
        {"door leaf mid-swing", doorLeaf(-45, true), 0.025f + 0.3f},
        {"door leaf whose collider is off", doorLeaf(-45, false), -1},
        {"sphere", {{"name", "Target"}, {"position", {0, 0.9, 2}}, {"components", {{{"type", "SphereCollider"}}}}},
         0.5f + 0.3f},
        {"pillar capsule",
         {{"name", "Target"},
          {"position", {0, 1, 2}},
          {"components", {{{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 2}}}}},
         0.4f + 0.3f},
        {"another controller",
         {{"name", "Target"}, {"position", {0, 0.9, 2}}, {"components", {{{"type", "CharacterController"}}}}},
         0.3f + 0.3f},
    };
    for (const Case& c : cases) {
        Load({Floor(), c.obstacle, Player({0, 0, 0})});
        Transform& target = Named("Target").transform;
        Vector3 ahead = target.Forward();
        Vector3 centre = target.Position();
        Vector3 start = centre - ahead * 2;
        start.y = kStand;
        Object("Player").transform.localPosition = start;
        float closest = 1e9f;
        Walk(ahead * 1.5f + Vector3(0, -kGravity, 0), 2.5, [&] {
            closest = std::min(closest, Vector3::Dot(centre - Where(), ahead));
        });
        float end = Vector3::Dot(centre - Where(), ahead);
        if (c.stopAt < 0) {
            EXPECT_LT(end, -1.0f) << c.what;
        } else {
            EXPECT_NEAR(end, c.stopAt, 1e-3f) << c.what;
            EXPECT_GT(closest, c.stopAt - 1e-3f) << c.what << " reached in on the way";
            // Straight on, nothing deflects it.
            EXPECT_NEAR(Vector3::Dot(Where() - start, Vector3::Cross(ahead, Vector3::Up())), 0.0f, 1e-3f) << c.what;
        }
    }
}

TEST_F(Controller, ClimbsStepsUpToStepOffsetWithRoomAbove) {
    struct Case {
        const char* what;
        float height;
        float stepOffset;
        bool lowBeam;  // a beam 1.95 m up over the whole way: no room to stand on the step
        bool climbs;
    };
    // The round bottom rides over edges below its radius (0.3); higher ones need the step up.
    const Case cases[] = {
        {"0.25 step", 0.25f, 0.3f, false, true},
        {"0.4 step with stepOffset 0.45", 0.4f, 0.45f, false, true},
        {"0.6 step", 0.6f, 0.3f, false, false},
        {"0.4 step with stepOffset 0.35", 0.4f, 0.35f, false, false},
        {"0.25 step under a low beam", 0.25f, 0.3f, true, false},
    };
    for (const Case& c : cases) {
        nlohmann::json player = Player({0, kStand, 0});
        player["components"][0]["stepOffset"] = c.stepOffset;
        nlohmann::json objects = {Floor(), Box("Step", {0, c.height / 2, 2.5f}, {4, c.height, 3}), player};
        if (c.lowBeam) objects.push_back(Box("Beam", {0, 2.45f, 2}, {4, 1, 6}));
        Load(objects);
        float highest = -1;
        Walk({0, -kGravity, 1.5f}, 2.0, [&] { highest = std::max(highest, Where().y); });
        if (c.climbs) {
            EXPECT_NEAR(Where().y, c.height + kStand, 1e-3f) << c.what;
            EXPECT_GT(Where().z, 2.5f) << c.what;
            EXPECT_TRUE(Body().isGrounded) << c.what;
        } else {
            EXPECT_LT(Where().z, 1.0f) << c.what << ": the axis stays before the step's face";
            EXPECT_LT(Where().y, c.height + kStand - 0.04f) << c.what;
            if (c.lowBeam) {
                EXPECT_LE(highest + kStand, 1.95f + 1e-3f) << c.what << ": the head stays under the beam";
            }
        }
    }
}

TEST_F(Controller, WalksUpRampsBelowTheSlopeLimitOnly) {
    for (float angle : {30.0f, 60.0f}) {
        const float a = angle * 3.14159265f / 180;
        const Vector3 rise{0, std::sin(a), std::cos(a)}, up{0, std::cos(a), -std::sin(a)};
        const Vector3 foot{0, 0, 1};  // the ramp's top face meets the floor here
        Load({Floor(), Box("Ramp", foot + rise * 3 - up * 0.1f, {4, 0.2f, 6}, {-angle, 0, 0}), Player({0, kStand, 0})});
        Walk({0, -kGravity, 1.5f}, 2.0);
        if (angle < 45) {
            // On the slope: the centre of the lower cap sits one radius above the ramp's face.
            Vector3 lowCap = Where() - Vector3(0, 0.6f, 0);
            EXPECT_GT(Where().z, 2.0f) << angle;
            EXPECT_NEAR(Vector3::Dot(lowCap - foot, up), 0.3f, 1e-3f) << angle;
            EXPECT_TRUE(Body().isGrounded) << angle;
        } else {
            EXPECT_NEAR(Where().y, kStand, 1e-3f) << angle;
            EXPECT_LT(Where().z, 1.0f) << angle;
        }
    }
}

TEST_F(Controller, DisabledOrInactiveControllerIgnoresMoves) {
    Load({Floor(), Player({0, kStand, 0})});
    engine->Frame();
    Body().enabled = false;
    EXPECT_EQ(Body().Move({1, 0, 0}), CharacterController::None);
    EXPECT_EQ(Where(), Vector3(0, kStand, 0));
    Body().enabled = true;
    Object("Player").SetActive(false);
    EXPECT_EQ(Body().Move({1, 0, 0}), CharacterController::None);
    EXPECT_EQ(Where(), Vector3(0, kStand, 0));
}

}  // namespace
}  // namespace dh
