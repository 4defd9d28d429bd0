#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Doctor/BorrowScr.h"
#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/Player/HealthScr.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/MathAsserts.h"

namespace dh {
namespace {

using nlohmann::json;

json Arr(Vector3 v) { return {v.x, v.y, v.z}; }

json Pivot(const std::string& name, json flags) {
    json door = {{"type", "DoorScr"}, {"col", name + "/Leaf"}};
    if (flags.is_object()) door.update(flags);
    return {{"name", name},
            {"position", {0, 0, 40}},
            {"components", {{{"type", "AudioSource"}}, door}},
            {"children", {{{"name", "Leaf"}, {"components", {{{"type", "BoxCollider"}}}}}}}};
}

json Volume(const std::string& name, const std::string& tag, Vector3 at) {
    return {{"name", name},
            {"tag", tag},
            {"position", Arr(at)},
            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}}}};
}

// The Doctor at the origin with his agent, animator and sound, the player with health, a registry
// of two doors, two "Door" volumes and a plain one. `floor` adds a walkable floor and its mesh;
// without it the agent has no mesh and stays where it is put.
json DoctorScene(Vector3 player, json door0, json door1, bool floor = false, json doctor = json::object()) {
    json borrow = {{"type", "BorrowScr"},  {"player", "Player"},      {"doors", "Level"},
                   {"playerHealth", "Player"}, {"doorCrack", "doorCrack"}, {"footsteps", "footsteps"},
                   {"dist", 100}};
    borrow.update(doctor);
    json objects = json::array();
    if (floor) {
        objects.push_back({{"name", "NavSettings"}, {"components", {{{"type", "NavMeshSettings"}}}}});
        objects.push_back({{"name", "Floor"},
                           {"position", {0, -0.5, 0}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}}}});
    }
    objects.push_back({{"name", "Player"},
                       {"tag", "Player"},
                       {"position", Arr(player)},
                       {"components", {{{"type", "HealthScr"}, {"health", 100}, {"damage", 70}, {"healSpeed", 10}}}}});
    objects.push_back({{"name", "Level"},
                       {"components", {{{"type", "DoorsStatesScr"}, {"doors", {"Door0", "Door1"}}}}}});
    objects.push_back(Pivot("Door0", door0));
    objects.push_back(Pivot("Door1", door1));
    objects.push_back(Volume("DoorVolumeA", "Door", {-20, 1, -20}));
    objects.push_back(Volume("DoorVolumeB", "Door", {-20, 1, -25}));
    objects.push_back(Volume("PlainVolume", "Untagged", {-25, 1, -20}));
    objects.push_back({{"name", "Doctor"},
                       {"tag", "Doctor"},
                       {"components",
                        {{{"type", "CapsuleCollider"}, {"kinematicBody", true}, {"radius", 0.4}, {"height", 1.8},
                          {"center", {0, 0.9, 0}}},
                         {{"type", "NavMeshAgent"}, {"speed", 2}},
                         {{"type", "Animator"}, {"parameters", {{"move", false}, {"attack", false}}}},
                         {{"type", "AudioSource"}},
                         borrow}}});
    return {{"name", "doctorTest"},
            {"assets", {{"AudioClip", {{"doorCrack", {{"length", 1.2}}}, {"footsteps", {{"length", 0.5}}}}}}},
            {"objects", objects}};
}

class DoctorTest : public test::EngineFixture {
protected:
    void LoadDoctor(const json& scene) {
        if (!engine) StartEngine();
        ASSERT_TRUE(engine->LoadJsonNow(scene, "doctorTest.json")) << engine->LastLoadError();
    }
    BorrowScr& Doctor() { return Get<BorrowScr>("Doctor"); }
    NavMeshAgent& Agent() { return Get<NavMeshAgent>("Doctor"); }
    Animator& Anim() { return Get<Animator>("Doctor"); }
    AudioSource& Aud() { return Get<AudioSource>("Doctor"); }
    HealthScr& Health() { return Get<HealthScr>("Player"); }
    DoorScr& Door(int n) { return Get<DoorScr>("Door" + std::to_string(n)); }
    Vector3 DoctorAt() { return Object("Doctor").transform.Position(); }
    void PutDoctor(Vector3 at) { Object("Doctor").transform.SetPosition(at); }
    void Seconds(double s) { engine->Frames(static_cast<int>(std::lround(s * 60))); }
    bool CrackPlaying() { return Aud().clip && Aud().clip->name == "doorCrack" && Aud().isPlaying(); }
};

TEST_F(DoctorTest, TheDistanceBandsDecideStrikeChaseAndWander) {
    struct Case {
        float distance;
        float agentSpeed;
        bool attack;
        float health;
    };
    const std::vector<Case> cases = {
        {2.4f, 0, true, 30}, {2.5f, 2, false, 100}, {14.99f, 2, false, 100}, {15.0f, 2, false, 100}, {15.01f, 3.5f, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const Vector3 player{c.distance, 0, 0};
        LoadDoctor(DoctorScene(player, {}, {}));
        // The first frame measures; the second acts on what the first measured.
        engine->Frames(2);
        EXPECT_EQ(Agent().speed, c.agentSpeed);
        EXPECT_EQ(Anim().GetBool("attack"), c.attack);
        EXPECT_EQ(Health().health, c.health);
        EXPECT_FLOAT_EQ(Doctor().dist, c.distance);
    }
}

TEST_F(DoctorTest, APlayerInReachIsHitOncePerHealthCooldown) {
    LoadDoctor(DoctorScene({2.4f, 0, 0}, {}, {}));
    int hits = 0;
    float last = Health().health;
    for (int frame = 0; frame < 270; ++frame) {  // 4.5 seconds
        engine->Frame();
        if (Health().health < last - 1) ++hits;
        last = Health().health;
    }
    EXPECT_EQ(hits, 3);  // at once, after 2 s and after 4 s
}

TEST_F(DoctorTest, ADoorContactActsOnTheRegistryDoorOfDoorNum) {
    struct Case {
        const char* what;
        const char* volume;
        int doorNum;
        json door0, door1;
        bool breaks;
        bool door0Opens, door1Opens;
    };
    const json shut = {{"open", false}, {"close", false}};
    const json locked = {{"open", false}, {"close", true}};
    const json open = {{"open", true}, {"close", false}};
    const json jammed = {{"open", false}, {"close", false}, {"swamp", true}};
    const std::vector<Case> cases = {
        {"a shut door", "DoorVolumeA", 0, shut, shut, true, true, false},
        {"a jammed door is broken like any shut door", "DoorVolumeA", 0, jammed, shut, true, true, false},
        {"a locked door", "DoorVolumeA", 0, locked, shut, false, false, false},
        {"an open door", "DoorVolumeA", 0, open, shut, false, true, false},
        {"a volume not tagged Door", "PlainVolume", 0, shut, shut, false, false, false},
        {"doorNum names another, shut door", "DoorVolumeA", 1, locked, shut, true, false, true},
        {"doorNum names another, locked door", "DoorVolumeA", 1, shut, locked, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadDoctor(DoctorScene({50, 0, 0}, c.door0, c.door1, false, {{"doorNum", c.doorNum}}));
        engine->Frames(2);
        EXPECT_EQ(Aud().clip, nullptr);
        PutDoctor(Object(c.volume).transform.Position());
        engine->Frame();
        EXPECT_TRUE(Doctor().Collided());
        EXPECT_EQ(Doctor().Breaking(), c.breaks);
        EXPECT_EQ(CrackPlaying(), c.breaks);
        EXPECT_EQ(Agent().enabled, !c.breaks);
        Seconds(2.9);
        EXPECT_EQ(Door(0).open, c.door0.value("open", false));
        EXPECT_FALSE(Door(1).open);
        Seconds(0.2);
        EXPECT_FALSE(Doctor().Breaking());
        EXPECT_EQ(Door(0).open, c.door0Opens);
        EXPECT_EQ(Door(1).open, c.door1Opens);
        // Standing still after any contact, he keeps the crack loaded.
        ASSERT_NE(Aud().clip, nullptr);
        EXPECT_EQ(Aud().clip->name, "doorCrack");
    }
}

TEST_F(DoctorTest, TheCrackSoundsOnceAtTheContactAndTheBreakHoldsTheAgent) {
    LoadDoctor(DoctorScene({50, 0, 0}, {}, {}));
    engine->Frames(2);
    PutDoctor(Object("DoorVolumeA").transform.Position());
    int starts = 0;
    bool sawBreakEnd = false;
    for (int frame = 0; frame < 300; ++frame) {
        engine->Frame();
        // A play starts the clip from its beginning within the frame.
        bool crack = CrackPlaying();
        if (crack && Aud().time() == 0) ++starts;
        if (frame == 0) {
            EXPECT_TRUE(crack);
            EXPECT_FALSE(Anim().GetBool("move"));
        }
        if (Doctor().Breaking()) {
            EXPECT_FALSE(Agent().enabled);
            EXPECT_EQ(Agent().velocity().z, 0);
            EXPECT_EQ(Doctor().speed, 0);
        } else if (!sawBreakEnd) {
            // The end of the break, before the next frame's own decisions.
            sawBreakEnd = true;
            EXPECT_TRUE(Agent().enabled);
            EXPECT_EQ(Agent().speed, 2);
            EXPECT_TRUE(Anim().GetBool("move"));
            EXPECT_FALSE(Anim().GetBool("attack"));
            EXPECT_TRUE(Door(0).open);
            EXPECT_NEAR(engine->time.time, 3 / 60.0 + 3, 1 / 60.0 + 1e-6);
        }
    }
    EXPECT_TRUE(sawBreakEnd);
    EXPECT_EQ(starts, 1);
}

TEST_F(DoctorTest, ASecondContactDuringABreakRunsItsOwnBreak) {
    LoadDoctor(DoctorScene({50, 0, 0}, {}, {}));
    engine->Frames(2);
    PutDoctor(Object("DoorVolumeA").transform.Position());
    Seconds(1);
    ASSERT_TRUE(Doctor().Breaking());
    PutDoctor(Object("DoorVolumeB").transform.Position());
    engine->Frame();
    EXPECT_TRUE(CrackPlaying());
    EXPECT_LT(Aud().time(), 0.02f);  // started again
    Seconds(2);
    // The first break is over: the door opens and the agent walks again, the second still waits.
    EXPECT_FALSE(Doctor().Breaking());
    EXPECT_TRUE(Door(0).open);
    EXPECT_TRUE(Agent().enabled);
    Door(0).open = false;
    Seconds(1.1);
    EXPECT_TRUE(Door(0).open);  // the second break opened it once more
}

TEST_F(DoctorTest, DuringABreakHeNeitherWandersNorRetargetsButStillStrikes) {
    LoadDoctor(DoctorScene({-20, 0.9f, -12}, {}, {}, true));
    engine->Frames(2);
    PutDoctor({-20, 0, -20});
    engine->Frame();
    ASSERT_TRUE(Doctor().Breaking());
    const Vector3 held = DoctorAt();
    const Vector3 heading = Agent().destination();
    const std::string state = Doctor().state;
    // The player walks up to him and past him.
    Transform& player = Object("Player").transform;
    for (int frame = 0; frame < 150; ++frame) {
        player.SetPosition({-20, 0.9f, -12 - frame * 0.1f});
        engine->Frame();
        EXPECT_TRUE(test::Near(DoctorAt(), held, 0));
    }
    EXPECT_TRUE(test::Near(Agent().destination(), heading, 0));
    EXPECT_EQ(Doctor().state, state);
    EXPECT_LT(Health().health, 100);
    // Once the door is down he goes after the player again.
    Seconds(1);
    EXPECT_FALSE(Doctor().Breaking());
    EXPECT_GT(Vector3::Distance(DoctorAt(), held), 0.3f);
}

TEST_F(DoctorTest, WalkingExactlyAlongXReadsAsStandingStill) {
    LoadDoctor(DoctorScene({10, 0.9f, 0}, {}, {}, true));
    engine->Frames(2);
    const Vector3 from = DoctorAt();
    Seconds(1);
    EXPECT_GT(DoctorAt().x - from.x, 1);
    EXPECT_GT(Agent().velocity().x, 0);
    EXPECT_EQ(Doctor().speed, 0);
    EXPECT_FALSE(Anim().GetBool("move"));
    EXPECT_EQ(Aud().clip, nullptr);  // the footsteps are taken away although he walks
}

TEST_F(DoctorTest, HeWandersAtWanderSpeedFromPointToPoint) {
    LoadDoctor(DoctorScene({50, 0.9f, 50}, {}, {}, true));
    engine->Frames(2);
    const Vector3 from = DoctorAt();
    int idles = 0;
    for (int frame = 0; frame < 600; ++frame) {
        engine->Frame();
        if (Doctor().state == "idle") ++idles;
        EXPECT_LE(Agent().velocity().Magnitude(), 3.5f + 1e-3f);
    }
    EXPECT_EQ(Agent().speed, 3.5f);
    EXPECT_GT(Vector3::Distance(DoctorAt(), from), 1);
    EXPECT_GE(idles, 1);  // reached a point and drew the next
}

// Two rooms on one mesh: a wall along z = 0 with a doorway at x = 0 and door 0 in it (its leaf
// spans the doorway when shut, a "Door" volume round it, a doorway of the mesh that the lock
// closes). The Doctor starts south of the wall, the player north of it.
json DoorwayScene(Vector3 doctor, Vector3 player, json door) {
    json scene = DoctorScene(player, door, {}, true);
    for (json& o : scene["objects"]) {
        if (o["name"] == "Door0") {
            o["position"] = {-0.8, 0, 0};
            o["children"][0]["position"] = {0.8, 1.1, 0};
            o["children"][0]["components"][0]["size"] = {1.6, 2.2, 0.1};
        }
        if (o["name"] == "DoorVolumeA") o["position"] = {0, 1, 0};
        if (o["name"] == "Doctor") o["position"] = Arr(doctor);
    }
    auto wall = [](const char* name, float x) {
        return json{{"name", name},
                    {"position", {x, 1.5, 0}},
                    {"components", {{{"type", "BoxCollider"}, {"size", {29.2, 3, 0.3}}}}}};
    };
    scene["objects"].push_back(wall("WallWest", -15.4f));
    scene["objects"].push_back(wall("WallEast", 15.4f));
    scene["objects"].push_back({{"name", "Doorway"},
                                {"components",
                                 {{{"type", "NavMeshDoorway"}, {"door", "Door0"}, {"lockComponent", "DoorScr"},
                                   {"lockField", "close"}, {"center", {0, 1, 0}}, {"size", {1.6, 2, 0.6}}}}}});
    return scene;
}

// A wall or a shut leaf between them keeps him from striking, whichever side each one is on.
TEST_F(DoctorTest, HeStrikesOnlyAlongAClearLine) {
    struct Case {
        const char* what;
        Vector3 doctor, player;
        bool open;
        bool struck;
    };
    const std::vector<Case> cases = {
        {"the player behind the shut door", {0, 0, -1.1f}, {0, 0.9f, 1}, false, false},
        {"the Doctor behind the shut door", {0, 0, 1.1f}, {0, 0.9f, -1}, false, false},
        {"the player behind the wall", {3, 0, -1.1f}, {3, 0.9f, 1}, false, false},
        {"both on one side", {0, 0, -2.2f}, {0, 0.9f, -0.4f}, false, true},
        {"the door open", {0, 0, -1.1f}, {0, 0.9f, 1}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Locked, so that he does not go for the door; no doorway, so that the mesh lets him stand.
        LoadDoctor(DoorwayScene(c.doctor, c.player, {{"open", c.open}, {"close", true}}));
        Agent().enabled = false;
        Seconds(3);
        EXPECT_LT(Vector3::Distance(DoctorAt(), Object("Player").transform.Position()), 2.5f);
        EXPECT_EQ(Health().health < 100, c.struck);
        EXPECT_EQ(Anim().GetBool("attack"), c.struck);
    }
}

// He never walks through a shut leaf: shut on him in the doorway, or unlocked while he waits at
// it, he breaks it and comes through only once it is open.
TEST_F(DoctorTest, AShutDoorIsNeverPassed) {
    struct Case {
        const char* what;
        json door;
        double wait;                           // once he reaches the doorway
        std::function<void(DoorScr&)> change;  // then
    };
    const std::vector<Case> cases = {
        {"shut while he is in the doorway", {{"open", true}}, 0, [](DoorScr& d) { d.open = false; }},
        {"unlocked while he waits at it", {{"close", true}}, 2, [](DoorScr& d) { d.close = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadDoctor(DoorwayScene({0, 0, -6}, {0, 0.9f, 8}, c.door));
        int frame = 0;
        for (; frame < 600 && DoctorAt().z < -0.35f; ++frame) engine->Frame();
        ASSERT_LT(frame, 600) << "he reaches the doorway";
        Seconds(c.wait);
        ASSERT_LT(DoctorAt().z, 0.3f);
        c.change(Door(0));
        bool broke = false;
        for (frame = 0; frame < 600 && DoctorAt().z < 3; ++frame) {
            engine->Frame();
            broke = broke || Doctor().Breaking();
            if (!Door(0).open) {
                ASSERT_LT(DoctorAt().z, 0.3f) << "through the shut leaf, frame " << frame;
            }
        }
        EXPECT_TRUE(broke);
        EXPECT_TRUE(Door(0).open);
        EXPECT_GE(DoctorAt().z, 3) << "through once it is open";
    }
}

// A player off the mesh within the radius (up on a ledge the mesh does not reach) is chased to the
// mesh under him; too high above it for that, the Doctor keeps wandering rather than stand still.
TEST_F(DoctorTest, APlayerOffTheMeshIsChasedToTheNearestMeshPointOrHeWanders) {
    LoadDoctor(DoctorScene({8, 4.6f, 0}, {}, {}, true));
    Seconds(6);
    EXPECT_LT(std::hypot(DoctorAt().x - 8, DoctorAt().z), 1.0f);

    LoadDoctor(DoctorScene({8, 12, 0}, {}, {}, true));
    engine->Frames(2);
    Vector3 from = DoctorAt();
    Seconds(4);
    EXPECT_GT(Vector3::Distance(DoctorAt(), from), 1.0f) << "he does not freeze";
    EXPECT_GT(std::hypot(Agent().destination().x - 8, Agent().destination().z), 0.5f) << "not under the player";
}

// A room behind a barred doorway (its door open) is out of his way: he does not stand at the
// threshold for as long as the player stays in reach inside, he goes on wandering.
TEST_F(DoctorTest, APlayerBehindABarredDoorwayIsNotWaitedForAtTheThreshold) {
    json scene = DoctorScene({8, 0, 4}, {}, {}, true);
    auto wall = [](const char* name, float x0, float x1) {
        return json{{"name", name},
                    {"position", {(x0 + x1) / 2, 1.5, 0}},
                    {"components", {{{"type", "BoxCollider"}, {"size", {x1 - x0, 3, 0.2}}}}}};
    };
    scene["objects"].push_back(wall("WallWest", -30, 7.2f));
    scene["objects"].push_back(wall("WallEast", 8.8f, 30));
    scene["objects"].push_back({{"name", "Doorway"},
                                {"position", {8, 1, 0}},
                                {"components", {{{"type", "NavMeshDoorway"}, {"barred", true}, {"size", {1.6, 2, 1.6}}}}}});
    LoadDoctor(scene);
    PutDoctor({8, 0, -3});
    double near = 0, longest = 0;
    float northmost = -100;
    for (int i = 0; i < 30 * 60; ++i) {
        engine->Frame();
        northmost = std::max(northmost, DoctorAt().z);
        near = std::hypot(DoctorAt().x - 8, DoctorAt().z + 1) < 1.5f ? near + 1.0 / 60 : 0;
        longest = std::max(longest, near);
    }
    EXPECT_LT(northmost, -0.4f) << "he never crosses";
    EXPECT_LT(longest, 3.0) << "he does not wait at the threshold";
    EXPECT_EQ(Health().health, 100);
}

TEST_F(DoctorTest, ADoorNumberOutsideTheRegistryIsReportedNotReadPastTheEnd) {
    LoadDoctor(DoctorScene({50, 0, 0}, {}, {}, false, {{"doorNum", 7}}));
    engine->Frames(2);
    PutDoctor(Object("DoorVolumeA").transform.Position());
    engine->Frame();
    EXPECT_FALSE(Doctor().Breaking());
    EXPECT_EQ(test::CountLogLines(*engine, "error: BorrowScr on Doctor (OnTriggerEnter)"), 1);
}

}  // namespace
}  // namespace dh
