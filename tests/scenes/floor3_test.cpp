// The basement as the game ships it: it runs clean, its navigation mesh joins every place the
// riddle chain sends the player to once the chain has opened the doors on the way (and not
// before), and its landings put the player on a floor that holds.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/UI/PlayerInfoScr.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/Scripts/SaveFloors.h"
#include "tests/app/PlayScript.h"
#include "tests/engine/MathAsserts.h"

namespace dh {
namespace {

constexpr int kBasement = 3;
constexpr Vector3 kStairFoot{16.2f, -2.09f, -32.6f};  // arrival 0, the scene start
constexpr Vector3 kLadderFoot{11.6f, -2.09f, 3.2f};   // arrival 1, under the study hatch

// Floor points where the player stands to use each thing the chain needs.
struct Place {
    const char* name;
    Vector3 at;
};
const Place kStairs{"stairs up", {16.2f, -3, -34.6f}};
const std::vector<Place> kCellars = {
    {"quiet-room keypad", {10.4f, -3, -12.6f}}, {"book", {8.1f, -3, -7.6f}},  {"Nora's note", {9.9f, -3, -7.6f}},
    {"fragment A", {7.5f, -3, -32.3f}},         kStairs,
};
const std::vector<Place> kSurgery = {
    {"Dr Orme's note", {13.5f, -3, 1.7f}}, {"passage key", {16.6f, -3, -3.0f}}, {"exit", {20.5f, -2, -1.0f}}};

class BasementTest : public test::SaveFloorsFixture {
protected:
    void TearDown() override {
        if (engine) {
            EXPECT_TRUE(engine->Errors().empty()) << engine->Errors().front();
        }
        test::SaveFloorsFixture::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    DoorScr& Door(int n) const { return FieldComponent<DoorScr>("door" + std::to_string(n) + "S"); }

    // True when Detour finds a whole path (not the partial one that ends short of a locked door).
    static bool Connected(Vector3 from, Vector3 to) {
        const BakedNavMesh* mesh = NavMeshSystem::Current()->Mesh();
        if (!mesh) return false;
        dtQueryFilter filter = BakedNavMesh::Filter(NavMesh::AllAreas);
        Vector3 a, b;
        dtPolyRef start = mesh->Nearest(from, {1.5f, 1.5f, 1.5f}, filter, a);
        dtPolyRef end = mesh->Nearest(to, {1.5f, 1.5f, 1.5f}, filter, b);
        if (!start || !end) return false;
        std::array<dtPolyRef, 2048> path{};
        int count = 0;
        dtStatus status =
            mesh->Query().findPath(start, end, &a.x, &b.x, &filter, path.data(), &count, static_cast<int>(path.size()));
        return dtStatusSucceed(status) && !(status & DT_PARTIAL_RESULT) && count > 0 && path[count - 1] == end;
    }
    static Vector3 Floor(Vector3 body) { return {body.x, -3, body.z}; }
};

TEST_F(BasementTest, RunsAFewHundredFramesCleanWithThePlayerStandingAtTheStairFoot) {
    ASSERT_NO_FATAL_FAILURE(EnterFloor(kBasement));
    Frames(400);
    EXPECT_TRUE(test::Near(FieldObject("player").transform.Position(), kStairFoot, 0.05f));
}

TEST_F(BasementTest, TheChainsDoorsGateTheMeshAndOpenedTheyJoinEveryPlaceItNeeds) {
    ASSERT_NO_FATAL_FAILURE(EnterFloor(kBasement));
    Frames(2);
    // As the scene starts: the coal cellar and the stairs are reached from the stair foot; the
    // quiet room stands open but locked, which the mesh counts as shut; the surgery is sealed
    // from the cellars and from the storm passage.
    for (const Place& p : kCellars) {
        const bool inQuietRoom = p.at.z > -14 && p.at.z < -6;
        EXPECT_EQ(Connected(Floor(kStairFoot), p.at), !inQuietRoom) << p.name;
    }
    EXPECT_FALSE(Connected(Floor(kStairFoot), Floor(kLadderFoot)));
    EXPECT_FALSE(Connected(Floor(kLadderFoot), kSurgery[2].at)) << "the exit before the last door";
    EXPECT_TRUE(Connected(Floor(kLadderFoot), kSurgery[0].at));
    EXPECT_TRUE(Connected(Floor(kLadderFoot), kSurgery[1].at));
    // The Doctor steps down from his dais in the ward and can come for a player at the ladder.
    EXPECT_TRUE(Connected(FieldObject("doctor").transform.Position(), Floor(kLadderFoot)));

    // What the chain does: the keypad unlocks the trap door, the sixth key's flag the storm door,
    // the passage key the surgery door; the player opens each.
    Door(4).open = false;  // the trap has shut it; the keypad's code unlocks it
    Door(4).close = false;
    Door(5).close = false;
    Door(1).close = false;
    Frames(2);
    for (const Place& p : kSurgery) EXPECT_TRUE(Connected(Floor(kLadderFoot), p.at)) << p.name;
    EXPECT_TRUE(Connected(Floor(kLadderFoot), kStairs.at)) << "back to the cellars by the surgery door";
    for (const Place& p : kCellars) EXPECT_TRUE(Connected(Floor(kStairFoot), p.at)) << p.name;
}

// A first visit lands at the stair foot and uses up the ground floor's landing mark, so that a
// save made during it (in the coal cellar here; shut in the quiet room, where the stair foot
// would leave the player outside its locked door) reloads where it was made. The hatch's arrival
// lands as well.
TEST_F(BasementTest, LandingsPutThePlayerOnAFloorThatHolds) {
    ASSERT_NO_FATAL_FAILURE(EnterFloor(kBasement));
    Saver().lvl1 = true;  // as the ground floor's stair leaves the general save
    Saver().Save();
    WriteBytes(SaveFiles::kFloor[kBasement - 1], {});  // as a new game leaves the basement

    auto expectLandingAt = [&](Vector3 landing) {
        ASSERT_NO_FATAL_FAILURE(EnterFloor(kBasement));
        EXPECT_TRUE(Saver().lvl3);
        EXPECT_FALSE(Saver().lvl1);
        Frames(120);
        EXPECT_TRUE(test::Near(FieldObject("player").transform.Position(), landing, 0.05f));
    };
    expectLandingAt(kStairFoot);
    const Vector3 coalCellar{7, -2.09f, -29};
    FieldObject("player").transform.SetPosition(coalCellar);
    Saver().Save();
    expectLandingAt(coalCellar);

    auto& holder = FieldComponent<PlayerInfoScr>("playerPos3Fl");
    holder.tpPosX = kLadderFoot.x, holder.tpPosY = kLadderFoot.y, holder.tpPosZ = kLadderFoot.z;
    Saver().lvl1 = true;  // as the ground floor's hatch leaves the general save
    Saver().Save();
    expectLandingAt(kLadderFoot);
}

// The chain as a player plays it, with the joystick and the prompts only: the cellars on the first
// visit (scenes/dev/floor3_cellars.txt), then the surgery after the release, without the storm-door
// key and with it (scenes/dev/floor3_surgery.txt).
TEST(BasementChain, APlayerWalksTheCellarsAndTheSurgeryToTheirWaysOut) {
    struct Case {
        const char* script;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"floor3_cellars.txt",
         {"LookAtGirlScr.active = true",                // Nora runs, the view is held on her
          "World/Girl active=false",                    // and she is gone at the surgery door
          "DoorScr.open = false", "DoorScr.close = true",  // the trap shut and locked the quiet room
          "NotesUIScr.ActiveNote5 = true",              // Nora's note, in the notebook
          "SaveScr.haveBook = true",                    // the book
          "Canvas/Panels/DoorKeypad/WrongCode active=true",  // 4186 is refused, visibly
          "DoorScr.close = false",                      // 6814 unlocks the door
          "PaintsPartsScr.parts = 1",                   // the torn half from the coal heap
          "scene 1 floor1"}},                           // up the stair
        {"floor3_surgery.txt",
         {"Player position=(11.6000, -2.0983, 3.2000)",  // landed at the ladder foot
          "DoorScr.open = false",                       // the storm door refuses without its key
          "BoxCollider.enabled = false",                // the passage key cannot be taken yet
          "BoxCollider.enabled = true",                 // Dr Orme's page shows it
          "DoorScr.open = true",                        // and it opens the surgery door
          "Player position=(11.6000, -2.0983, 3.2000)",  // back by the hatch with the key's flag
          "scene 4 ending"}},                           // through the storm door and out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        int exitCode = -1;
        std::vector<std::string> lines;
        for (const std::string& line : test::PlayScript(kBasement, c.script, exitCode))
            if (line.find(" = ") != std::string::npos || line.find(" active=") != std::string::npos ||
                line.starts_with("scene ") || line.starts_with("error") || line.starts_with("Player position"))
                lines.push_back(line);
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(exitCode, 0);
    }
}

}  // namespace
}  // namespace dh
