// The ground floor as the game loads it: it runs clean, the Doctor's navigation mesh reaches every
// place of the riddle chain once the chain has opened its doors (and none before), and the
// servants' pocket is the player's alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Triggers/BookShelfScr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/NavAgentCore.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIRect.h"
#include "tests/Scripts/SaveFloors.h"

namespace dh {
namespace {

class GroundFloor : public test::SaveFloorsFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine->LoadNow(1)) << engine->LastLoadError();
        engine->Frame();
    }
    GameObject& Object(const std::string& path) {
        GameObject* o = engine->CurrentScene().Find(path);
        if (!o) throw std::runtime_error("the floor has no object " + path);
        return *o;
    }
    void Unlock(int door) { Object("World/Doors/Door" + std::to_string(door) + "/DoorPivot").Require<DoorScr>().close = false; }

    // Where the Doctor's mesh gets to from `from` toward `to`: the end of the path, or the
    // reachable point nearest to `to`.
    Vector3 WalkEnd(Vector3 from, Vector3 to) {
        const BakedNavMesh* mesh = NavMeshSystem::Current()->Mesh();
        EXPECT_NE(mesh, nullptr);
        NavAgentCore agent;
        const Vector3 extents(1, 2, 1);
        EXPECT_TRUE(agent.Place(*mesh, 0, from, extents, NavMesh::AllAreas)) << "no mesh at the start";
        return agent.Plan(to, extents).value_or(from);
    }
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines = engine->Errors();
        for (const std::string& line : engine->log.Lines())
            if (line.starts_with("error")) lines.push_back(line);
        return lines;
    }
};

struct Place {
    const char* what;
    Vector3 at;  // where one stands to use it
    int door;    // the door the chain opens before it (0: none)
};

// In play order; the doors are those of the chain: key 3 opens 3, the hearth key 1, the safe key
// 2, and the release 6.
const Place kChain[] = {
    {"hall key", {-9.5f, 0, -6.6f}, 0},         {"hall battery", {-11.0f, 0, -3.0f}, 0},
    {"music box and hush-song", {-5.4f, 0, 5.2f}, 3}, {"piano", {-8.5f, 0, 5.5f}, 3},
    {"hearth key", {-10.6f, 0, 3.5f}, 3},         {"clock", {0.4f, 0, 5.5f}, 0},
    {"safe", {3.6f, 0, 6.5f}, 0},                 {"Mrs Pell's letter", {3.0f, 0, -10.3f}, 0},
    {"morning-room battery", {-10.5f, 0, -17.4f}, 0}, {"conservatory battery", {20.0f, 0, 7.3f}, 0},
    {"torn portrait", {9.0f, 0, -4.6f}, 0},       {"bookshelf", {14.0f, 0, -17.6f}, 2},
    {"cellar stair", {16.2f, -0.5f, -34.3f}, 1},  {"study hatch", {11.6f, 0, 2.2f}, 6},
};

TEST_F(GroundFloor, RunsCleanAndItsMeshReachesEachStepOfTheChainOnceItsDoorIsOpen) {
    engine->Frames(300);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    // The mesh stands in for the player's feet: the jammed kitchen-library door is one only the
    // Doctor gets through (by breaking it), so for the player it is as good as locked.
    Object("World/Doors/Door9/DoorPivot").Require<DoorScr>().close = true;
    engine->Frame();

    const Vector3 start = Object("Player").transform.Position() - Vector3(0, 0.9f, 0);
    const Vector3 landing(16.14f, 0.435f, -30.649f);  // the arrival from the basement
    for (const Place& p : kChain) {
        if (p.door == 0) continue;
        SCOPED_TRACE(p.what);
        EXPECT_GT(Flat(WalkEnd(start, p.at), p.at), 1.0f) << "reachable before door " << p.door << " is open";
    }
    for (int door : {1, 2, 3, 6}) Unlock(door);
    engine->Frame();
    for (const Vector3 from : {start, landing}) {
        for (const Place& p : kChain) {
            SCOPED_TRACE(p.what);
            EXPECT_LT(Flat(WalkEnd(from, p.at), p.at), 0.6f);
        }
    }
    // The front door stays shut on the night outside.
    EXPECT_GT(Flat(WalkEnd(start, {-14, 0, -4}), {-14, 0, -4}), 1.5f);
}

// The pocket behind the shelf is off the Doctor's mesh: from the library he gets no nearer the
// stairs up than its squeeze, while the player's body walks through it onto the stair's volume.
TEST_F(GroundFloor, OnlyThePlayerSlipsIntoThePocketBehindTheShelf) {
    Unlock(2);
    Object("World/Shelf").transform.SetPosition({12.32f, 1.0f, -18.3f});  // where the slide leaves it
    ASSERT_TRUE(NavMeshSystem::Current()->Build(engine->CurrentScene()));
    engine->Frame();

    const Vector3 stairFoot(14.0f, 0, -21.0f);
    const Vector3 reached = WalkEnd({14.0f, 0, -16.0f}, stairFoot);
    EXPECT_GT(reached.z, -19.6f) << "the Doctor's mesh reaches into the pocket";
    // Nowhere he stands is within his 2.5 strike reach of the stairs' volume (its north edge is 0.9
    // from its centre).
    const Collider& stairs = Object("World/StairsUp").Require<Collider>();
    EXPECT_GE(reached.z - (stairs.transform->Position().z + 0.9f), 2.5f) << "he could strike someone at the stairs";

    CharacterController& body = Object("Player").Require<CharacterController>();
    body.transform->SetPosition({14.0f, 0.91f, -17.8f});
    for (int i = 0; i < 120; ++i) {
        body.Move({0, -0.05f, -0.03f});
        engine->Frame();
    }
    EXPECT_LT(body.transform->Position().z, -21.3f) << "the player's body stuck in the squeeze";
    bool onStairs = false;
    for (const Collider* c : Physics::OverlapSphere(body.transform->Position(), 0.3f)) onStairs |= c == &stairs;
    EXPECT_TRUE(onStairs);
}

// The hints of a first start stand beside the prompts they tell of, not over them: on a wide
// phone, the test window's 16:9 and a 4:3 tablet, no hint's panel covers any prompt's plate.
TEST_F(GroundFloor, TheFirstStartHintsLeaveThePromptsClear) {
    GameObject& layer = Object("Canvas/FirstStartHints/Layer");
    GameObject& prompts = Object("Canvas/Buttons");
    ASSERT_FALSE(layer.transform.Children().empty());
    ASSERT_FALSE(prompts.transform.Children().empty());
    auto overlap = [](const UIRect::ScreenRect& a, const UIRect::ScreenRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (Vector2 screen : {Vector2{2400, 1080}, Vector2{1280, 720}, Vector2{1024, 768}})
        for (Transform* hint : layer.transform.Children())
            for (Transform* prompt : prompts.transform.Children()) {
                const UIRect* a = hint->gameObject->GetComponent<UIRect>();
                const UIRect* b = prompt->gameObject->GetComponent<UIRect>();
                if (!a || !b) continue;
                EXPECT_FALSE(overlap(a->OnScreen(screen), b->OnScreen(screen)))
                    << hint->gameObject->name << " covers " << prompt->gameObject->name << " at " << screen.x << "x"
                    << screen.y;
            }
}

}  // namespace
}  // namespace dh
