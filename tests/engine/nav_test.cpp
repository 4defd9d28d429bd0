/*
 * Runs the navigation mesh, its agents and its doorways on small scenes built as JSON, and checks
 * what they do frame by frame. The helpers at the top assemble objects and whole scenes, which the
 * fixture loads into an engine. Tests then call the static NavMesh queries or steer the one agent,
 * named "Agent", and step frames. Requests and lock changes take effect in a later frame, so a
 * test has to step the engine between making a change and checking its result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "MathAsserts.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshDoorway.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/reflect/ComponentType.h"

namespace dh {
namespace {

using nlohmann::json;

// A door's lock as a scene would hold it: a boolean field of some component of the door.
class NavTestLock : public Component {
public:
    // Starts unlocked, and TwoRooms gives no value for it, so its doorway is passable until a test
    // sets this.
    bool locked = false;
};
// Makes the component and its field known by name. The two strings must match the component type,
// lockComponent and lockField written in TwoRooms, since the scene and the doorway refer to the
// lock only by text.
const ComponentType<NavTestLock> navTestLockType{"NavTestLock", {Field("locked", &NavTestLock::locked)}};

json Arr(Vector3 v) { return {v.x, v.y, v.z}; }

// The position is the centre of the box, so a floor 1 thick at y = -0.5 has its top at 0. Fields
// in `extra` are merged into the collider, not the object, and replace those of the same name.
json Solid(const std::string& name, Vector3 centre, Vector3 size, json extra = json::object()) {
    json box = {{"type", "BoxCollider"}, {"size", Arr(size)}};
    box.update(extra);
    return {{"name", name}, {"position", Arr(centre)}, {"components", {box}}};
}

json Settings() { return {{"name", "NavSettings"}, {"components", {{{"type", "NavMeshSettings"}}}}}; }

// `fields` go into the NavMeshAgent component, which is how a test sets speed or stoppingDistance.
// What is not given keeps the component's default.
json Agent(Vector3 at, json fields = json::object()) {
    json agent = {{"type", "NavMeshAgent"}};
    agent.update(fields);
    return {{"name", "Agent"}, {"position", Arr(at)}, {"components", {agent}}};
}

// A 20 x 20 floor whose top is at y = 0.
json OpenFloor() { return json::array({Settings(), Solid("Floor", {0, -0.5f, 0}, {20, 1, 20})}); }

// Two rooms, south (z < 0) and north, split by a wall along z = 0 with one doorway at
// x in [7.2, 8.8]: its door pivot carries the lock, the shut leaf hangs from it.
json TwoRooms() {
    // The floor spans z from -6 to 6. The west wall runs from x = -1.4 - 8.6 = -10 to 7.2 and the
    // east wall from 8.8 to 10, so the gap between them is the one way across.
    json objects = json::array({Settings(), Solid("Floor", {0, -0.5f, 0}, {20, 1, 12}),
                                Solid("WallWest", {-1.4f, 1.5f, 0}, {17.2f, 3, 0.2f}),
                                Solid("WallEast", {9.4f, 1.5f, 0}, {1.2f, 3, 0.2f})});
    // The leaf's position is relative to the pivot: 7.2 + 0.8 puts its centre at x = 8, and its
    // width of 1.6 fills the gap from wall to wall.
    objects.push_back({{"name", "Door"},
                       {"position", {7.2, 0, 0}},
                       {"components", {{{"type", "NavTestLock"}}}},
                       {"children", {Solid("Leaf", {0.8f, 1.1f, 0}, {1.6f, 2.2f, 0.08f})}}});
    // This box covers the gap in x and reaches 0.8 to either side of the wall's middle, so z from
    // -0.8 to 0.8 belongs to the doorway.
    objects.push_back({{"name", "Doorway"},
                       {"position", {8, 1, 0}},
                       {"components",
                        {{{"type", "NavMeshDoorway"},
                          {"door", "Door"},
                          {"lockComponent", "NavTestLock"},
                          {"lockField", "locked"},
                          {"size", {1.6, 2, 1.6}}}}}});
    return objects;
}

// Shared access to the scene's agent and the navigation system. Objects are looked up by name at
// every call, so the accessors follow whichever scene was loaded last.
class NavFixture : public test::EngineFixture {
protected:
    NavMeshAgent& TheAgent() { return Get<NavMeshAgent>("Agent"); }
    Vector3 AgentAt() { return Object("Agent").transform.Position(); }
    const NavMeshSystem& Nav() { return *engine->System<NavMeshSystem>(); }
    // Counts 60 frames to a second and rounds, so a product just under a whole number does not
    // lose a frame.
    void Seconds(double s) { engine->Frames(static_cast<int>(std::lround(s * 60))); }
    // Steps frames, calling `each` after every one.
    template <class F>
    void Watch(double s, F&& each) {
        for (long i = 0, n = std::lround(s * 60); i < n; ++i) {
            engine->Frame();
            each();
        }
    }
};

// The walkable surface ends 0.4 inside the floor's edge at x = 10, hence 9.6. From x = 12 that is
// 2.4 away: within a reach of 5, but not of 2.
TEST_F(NavFixture, SamplePositionFindsTheNearestFloorWithinReachAndArea) {
    Load(OpenFloor());
    ASSERT_GT(NavMesh::PolygonCount(), 0);
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        int areaMask;
        bool found;
        Vector3 expected;  // where, when found (within a cell of height)
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"above the floor", {2, 1, 3}, 2, NavMesh::AllAreas, true, {2, 0, 3}},
        {"beside the floor: its edge, kept clear by the agent radius", {12, 0, 1}, 5, NavMesh::AllAreas, true, {9.6f, 0, 1}},
        {"beside the floor, out of reach", {12, 0, 1}, 2, NavMesh::AllAreas, false, {}},
        {"too high above it", {0, 3, 0}, 2, NavMesh::AllAreas, false, {}},
        {"no reach at all", {0, 0, 0}, 0, NavMesh::AllAreas, false, {}},
        {"the walkable area's bit", {0, 0.5f, 0}, 1, 1 << NavMesh::WalkableArea, true, {0, 0, 0}},
        {"no area", {0, 0.5f, 0}, 1, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, c.areaMask, hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_TRUE(test::Near(hit.position, c.expected, 0.15f));
            // The distance is measured in all three dimensions from the searched point, so the
            // height above the floor counts towards the reach.
            EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
            EXPECT_EQ(hit.mask, 1 << NavMesh::WalkableArea);
        } else {
            // A miss leaves the searched point.
            EXPECT_TRUE(test::Near(hit.position, c.point, 0));
            EXPECT_EQ(hit.distance, inf);
        }
    }
}

// Without settings no mesh is built at all. With settings but no colliders there is still none,
// and that is logged once under the scene's name, here "bare".
TEST_F(NavFixture, ASceneWithoutSettingsOrGeometryHasNoMesh) {
    Load(json::array({Solid("Floor", {0, -0.5f, 0}, {20, 1, 20})}));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5, NavMesh::AllAreas, hit));
    EXPECT_EQ(NavMesh::PolygonCount(), 0);

    Load(json::array({Settings()}), "bare");
    EXPECT_EQ(Nav().Mesh(), nullptr);
    EXPECT_EQ(test::CountLogLines(*engine, "error: navigation mesh of bare: the scene has no navigation geometry"), 1);
}

TEST_F(NavFixture, OnlyStaticSolidCollidersAreObstacles) {
    struct Case {
        const char* what;
        json object;
        bool obstacle;
    };
    // The thing stands on the floor and covers x from 2.5 to 3.5. As an obstacle it also keeps 0.4
    // around it clear, so from its middle the nearest floor is about 0.9 away, well beyond the 0.3
    // searched below.
    const Vector3 at{3, 0.5f, 0};
    json onAgent = Solid("Thing", at, {1, 1, 1});
    onAgent["components"].push_back({{"type", "NavMeshAgent"}});
    json onController = Solid("Thing", at, {1, 1, 1});
    onController["components"].push_back({{"type", "CharacterController"}});
    json inactive = Solid("Thing", at, {1, 1, 1});
    inactive["active"] = false;
    const std::vector<Case> cases = {
        {"a solid box", Solid("Thing", at, {1, 1, 1}), true},
        {"a sphere, as its bounding box", {{"name", "Thing"}, {"position", Arr(at)}, {"components", {{{"type", "SphereCollider"}}}}}, true},
        {"a trigger volume", Solid("Thing", at, {1, 1, 1}, {{"isTrigger", true}}), false},
        {"a kinematic body", Solid("Thing", at, {1, 1, 1}, {{"kinematicBody", true}}), false},
        {"a box on an agent's object", onAgent, false},
        {"a box on a character's object", onController, false},
        {"a box on an inactive object", inactive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json objects = OpenFloor();
        objects.push_back(c.object);
        Load(objects);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition({3, 0, 0}, 0.3f, NavMesh::AllAreas, hit), !c.obstacle);
    }
}

// SetDestination only files a request: until the next frame the path is pending and the remaining
// distance infinite. Planning then moves the destination onto the mesh, from y = 0.9 to about 0.
TEST_F(NavFixture, ADestinationIsPlannedInTheNextFrameAndWalkedToAtSpeed) {
    json objects = OpenFloor();
    objects.push_back(Agent({-4, 0, 0}, {{"speed", 2}}));
    Load(objects);
    engine->Frame();
    NavMeshAgent& agent = TheAgent();
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);

    ASSERT_TRUE(agent.SetDestination({4, 0.9f, 0}));  // a body's centre, above the floor
    EXPECT_TRUE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    engine->Frame();
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_TRUE(test::Near(agent.destination(), {4, 0, 0}, 0.15f));
    // The agent may already move in the frame that plans, so the way walked is added to the way
    // left. Using the agent's own y keeps its height out of the sum, which is then 4 - (-4) = 8.
    EXPECT_NEAR(agent.remainingDistance() + Vector3::Distance(AgentAt(), {-4, AgentAt().y, 0}), 8, 0.02f);

    // Straight along x: not the slightest motion in z, and no faster than its speed.
    float fastest = 0;
    Watch(3, [&] {
        EXPECT_EQ(agent.velocity().z, 0);
        fastest = std::max(fastest, agent.velocity().Magnitude());
    });
    EXPECT_NEAR(fastest, 2, 1e-3f);
    EXPECT_TRUE(agent.velocity().x > 0);
    // At speed 2, with about 0.25 lost to speeding up, 8 units take some 4.25 seconds. After 3
    // seconds the agent is still moving, and 5 in all are enough to arrive.
    Seconds(2);
    EXPECT_TRUE(test::Near(AgentAt(), {4, AgentAt().y, 0}, 0.01f));  // corners closer than 0.01 count as reached
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_TRUE(test::Near(agent.velocity(), {0, 0, 0}, 0));
    // It faces where it went.
    EXPECT_TRUE(test::Near(Object("Agent").transform.Forward(), {1, 0, 0}, 1e-3f));
}

// Arriving does not clear the path: the agent stands still with hasPath true and the stopping
// distance left over. With 2.5 it halts near z = 0.5 on its way to z = 3.
TEST_F(NavFixture, TheAgentStopsItsStoppingDistanceShortAlongThePath) {
    for (float stopping : {0.0f, 1.0f, 2.5f}) {
        SCOPED_TRACE(stopping);
        json objects = OpenFloor();
        objects.push_back(Agent({0, 0, -3}, {{"stoppingDistance", stopping}}));
        Load(objects);
        engine->Frame();
        TheAgent().SetDestination({0, 0, 3});
        Seconds(5);
        EXPECT_TRUE(TheAgent().hasPath());
        EXPECT_NEAR(TheAgent().remainingDistance(), stopping, 0.01f);
        EXPECT_NEAR(Vector3::Distance(AgentAt(), {0, AgentAt().y, 3}), stopping, 0.01f);
        EXPECT_TRUE(test::Near(TheAgent().velocity(), {0, 0, 0}, 0));
    }
}

TEST_F(NavFixture, RemainingDistanceRunsAlongTheCornersNotStraight) {
    json objects = TwoRooms();
    objects.push_back(Agent({-6, 0, -3}, {{"speed", 2}}));
    Load(objects);
    engine->Frame();
    NavMeshAgent& agent = TheAgent();
    agent.SetDestination({-6, 0, 3});
    engine->Frame();
    // Round the wall's end through the doorway, whose walkable strip starts 0.4 past the wall's end.
    const float around = 2 * std::hypot(7.6f - (-6.0f), 2.5f) + 1;
    const float start = agent.remainingDistance();
    EXPECT_NEAR(start, around, 1.0f);
    // The straight line through the wall is 6 long, the way round about 28.7: two legs of 13.8 and
    // 1 through the doorway. Even three times the straight distance is less than the path.
    EXPECT_GT(start, 6 * 3);

    // What is left and what was walked always add up to the path.
    float walked = 0;
    // Has to be taken in the same frame as `start`, or the way walked and the way left would not
    // add up to it.
    Vector3 last = AgentAt();
    Watch(4, [&] {
        walked += Vector3::Distance(AgentAt(), last);
        last = AgentAt();
    });
    EXPECT_NEAR(walked, 8 - 0.25f, 0.1f);  // 2 a second, after a quarter second of speeding up
    EXPECT_NEAR(agent.remainingDistance() + walked, start, 0.05f);
}

TEST_F(NavFixture, ADisabledAgentAcceptsRequestsWithoutEffect) {
    json objects = OpenFloor();
    objects.push_back(Agent({0, 0, 0}));
    Load(objects);
    engine->Frame();
    NavMeshAgent& agent = TheAgent();
    agent.SetDestination({6, 0, 0});
    Seconds(0.5);
    ASSERT_GT(agent.velocity().Magnitude(), 1);

    // Takes effect at once, without a frame: velocity, path and remaining distance read as empty,
    // and a new destination is refused with false.
    agent.enabled = false;
    const Vector3 stopped = AgentAt();
    EXPECT_TRUE(test::Near(agent.velocity(), {0, 0, 0}, 0));
    EXPECT_FALSE(agent.SetDestination({-6, 0, 0}));
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    Seconds(1);
    EXPECT_TRUE(test::Near(AgentAt(), stopped, 0));
    EXPECT_TRUE(test::Near(agent.velocity(), {0, 0, 0}, 0));

    // Enabled again it starts afresh where it stands: the old path is gone.
    agent.enabled = true;
    engine->Frame();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(test::Near(AgentAt(), stopped, 1e-4f));
}

// After the jump the old destination still holds, but the path is planned again from the new
// place. From (5, 6) to (0, 6) that leaves 5.
TEST_F(NavFixture, AnAgentMovedFromOutsideGoesOnFromWhereItWasPut) {
    json objects = OpenFloor();
    objects.push_back(Agent({0, 0, -6}));
    Load(objects);
    engine->Frame();
    TheAgent().SetDestination({0, 0, 6});
    Seconds(1);
    Object("Agent").transform.SetPosition({5, 0, 6});
    engine->Frame();
    EXPECT_TRUE(test::Near(AgentAt(), {5, AgentAt().y, 6}, 0.1f));
    EXPECT_NEAR(TheAgent().remainingDistance(), 5, 0.1f);
}

// Puts the agent at x = 8, in line with the doorway and south of it, so the straight way to z = 4
// leads through the door. The frame run in SetUp places it on the mesh before a test asks for a
// path.
class DoorwayTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        json objects = TwoRooms();
        objects.push_back(Agent({8, 0, -4}));
        Load(objects);
        engine->Frame();
    }
    void Lock(bool locked) { Get<NavTestLock>("Door").locked = locked; }
};

// If the leaf counted as an obstacle it would close the whole gap and the agent could not reach z
// = 4. Index 0 is the scene's single doorway.
TEST_F(DoorwayTest, TheDoorwayHasPolygonsOfItsOwnAndTheShutLeafIsNoObstacle) {
    ASSERT_NE(Nav().Mesh(), nullptr);
    EXPECT_GT(Nav().Mesh()->DoorwayPolygons(0).size(), 0u);
    TheAgent().SetDestination({8, 0, 4});
    Seconds(4);
    EXPECT_TRUE(test::Near(AgentAt(), {8, AgentAt().y, 4}, 0.01f));
}

TEST_F(DoorwayTest, ALockedDoorwayIsNeverCrossedAndOpensToPathsWhenUnlocked) {
    Lock(true);
    // The lock is noticed while a frame runs, so the sample below needs this one to see the
    // doorway closed.
    engine->Frame();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({8, 0, 0}, 3, NavMesh::AllAreas, hit));
    EXPECT_GT(std::fabs(hit.position.z), 0.7f);  // outside the doorway's box

    NavMeshAgent& agent = TheAgent();
    agent.SetDestination({8, 0, 4});
    // Lower than any z on the floor, so the first frame watched replaces it.
    float northmost = -100;
    Watch(6, [&] { northmost = std::max(northmost, AgentAt().z); });
    EXPECT_LT(northmost, -0.4f);
    // The path ends on its own side, at the reachable point nearest to the target.
    EXPECT_LT(agent.destination().z, -0.4f);
    EXPECT_NEAR(agent.remainingDistance(), 0, 0.01f);

    // Unlocking needs no new destination: every path is planned again.
    Lock(false);
    Seconds(5);
    EXPECT_TRUE(test::Near(AgentAt(), {8, AgentAt().y, 4}, 0.01f));
}

// Here the path through the doorway is already planned and being walked when the lock closes, so
// the agent must give it up on the way.
TEST_F(DoorwayTest, LockingTheDoorAheadStopsTheAgentShortOfIt) {
    NavMeshAgent& agent = TheAgent();
    agent.SetDestination({8, 0, 4});
    Seconds(0.5);
    Lock(true);
    float northmost = -100;
    Watch(5, [&] { northmost = std::max(northmost, AgentAt().z); });
    EXPECT_LT(northmost, -0.4f);
}

// Barring outranks the lock. The last pass unlocks a door that was locked, the change that would
// otherwise open the doorway and replan the paths.
TEST_F(DoorwayTest, ABarredDoorwayIsNeverCrossedWhateverItsDoor) {
    Get<NavMeshDoorway>("Doorway").barred = true;
    for (bool locked : {false, true, false}) {
        SCOPED_TRACE(locked ? "door locked" : "door unlocked");
        Lock(locked);
        engine->Frame();
        NavMeshPath path;
        // A target that cannot be reached still yields a path, so the call returns true, and
        // `complete` tells that it stops short.
        ASSERT_TRUE(NavMesh::CalculatePath(AgentAt(), {8, 0, 4}, {1, 2, 1}, NavMesh::AllAreas, path));
        EXPECT_FALSE(path.complete);
        TheAgent().SetDestination({8, 0, 4});
        float northmost = -100;
        Watch(4, [&] { northmost = std::max(northmost, AgentAt().z); });
        EXPECT_LT(northmost, -0.4f);
    }
}

// The doorway looks for its lock over 30 frames but logs the missing field once. A lock that
// cannot be read counts as open, so the agent still gets through.
TEST_F(DoorwayTest, ADoorWithoutTheNamedLockIsReportedOnceAndStaysPassable) {
    Get<NavMeshDoorway>("Doorway").lockField = "jammed";
    Seconds(0.5);
    EXPECT_EQ(test::CountLogLines(*engine, "NavTestLock has no boolean field \"jammed\""), 1);
    TheAgent().SetDestination({8, 0, 4});
    Seconds(4);
    EXPECT_GT(AgentAt().z, 3.9f);
}

}  // namespace
}  // namespace dh
