// The upper floor and the ending as a player meets them: the floor runs on its own, its navigation
// mesh joins what the riddle chain needs once the chain has opened it (and not before), the time
// in the house is counted, and the ending tells its story and leads back to the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <DetourNavMeshQuery.h>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Objects/KeysStatesScr.h"
#include "Scripts/GameScripts/Objects/Puzzle/PuzzleScr.h"
#include "Scripts/GameScripts/UI/PlayTimeScr.h"
#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/GameScripts/UI/SaveRecords.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSystem.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "tests/app/PlayScript.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

class GameScenes : public ::testing::Test {
protected:
    test::TempDirectory data;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{DARKHOUSE_SCENE_DIR, data.Path("data"), 0});

    void Enter(int scene) {
        ASSERT_TRUE(engine->LoadNow(scene)) << engine->LastLoadError();
        engine->Frame();
    }
    GameObject& At(const std::string& path) {
        GameObject* o = engine->CurrentScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        return At(path).Require<T>();
    }
    void Press(const std::string& path) {
        ASSERT_TRUE(At(path).activeInHierarchy()) << path << " is hidden";
        Get<Button>(path).Press();
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines = engine->Errors();
        for (const std::string& line : engine->log.Lines())
            if (line.starts_with("error")) lines.push_back(line);
        return lines;
    }
};

// Whether the Doctor's mesh leads all the way from one floor point to another. The player is the
// smaller body, so where the mesh goes the player can go too (the one exception, the dais he
// climbs, is on no path below).
bool Reaches(Vector3 from, Vector3 to) {
    const BakedNavMesh* mesh = NavMeshSystem::Current()->Mesh();
    if (!mesh) return false;
    const dtQueryFilter filter = BakedNavMesh::Filter(NavMesh::AllAreas);
    const Vector3 extents(0.6f, 1.5f, 0.6f);
    Vector3 start, end;
    dtPolyRef startRef = mesh->Nearest(from, extents, filter, start);
    dtPolyRef endRef = mesh->Nearest(to, extents, filter, end);
    if (!startRef || !endRef) return false;
    dtPolyRef path[2048];
    int count = 0;
    dtStatus status = mesh->Query().findPath(startRef, endRef, &start.x, &end.x, &filter, path, &count, 2048);
    return dtStatusSucceed(status) && !(status & DT_PARTIAL_RESULT) && count > 0 && path[count - 1] == endRef;
}

// The floor's own places, at floor height (3.4).
const Vector3 kLanding(14.1f, 3.4f, -21.1f);
const Vector3 kStairs(14.1f, 3.4f, -22.2f);
const Vector3 kLinenKey(10.5f, 3.4f, 6.9f);
const Vector3 kBedroomDoor(14.0f, 3.4f, -9.0f);
const Vector3 kFragment(19.5f, 3.4f, -11.4f);
const Vector3 kCandles(12.6f, 3.4f, -15.0f);
const Vector3 kPictureBox(8.0f, 3.4f, -8.0f);
const Vector3 kGuestRoom(3.0f, 3.4f, 3.0f);

TEST_F(GameScenes, TheUpperFloorRunsAndItsChainOpensTheWayToEveryRiddleKeyAndStair) {
    Enter(2);
    engine->Frames(300);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});

    // Free from the start: the linen key, the bedroom door, the candles, the stairs.
    const std::pair<const char*, Vector3> atHand[] = {
        {"stairs", kStairs}, {"linen key", kLinenKey}, {"bedroom door", kBedroomDoor}, {"candles", kCandles}};
    for (auto [name, place] : atHand) EXPECT_TRUE(Reaches(kLanding, place)) << name;
    // Behind the two locked doors: fragment B and the picture box.
    EXPECT_FALSE(Reaches(kLanding, kFragment));
    EXPECT_FALSE(Reaches(kLanding, kPictureBox));

    // The linen key unlocks the bedroom, the lit candles the nursery.
    auto& keys = Get<KeysStatesScr>("Level");
    keys.keyNum = 0;
    keys.GetKey();
    Get<PuzzleScr>("Level").EndPuzzle();
    engine->Frame();
    EXPECT_TRUE(Reaches(kLanding, kFragment));
    // The nursery's doorway is barred to him, open or shut: the player's way (the mesh without
    // the bars) leads in and out, his never does.
    bool in = false, out = false;
    NavMeshSystem::Current()->WithoutBars([&] {
        in = Reaches(kLanding, kPictureBox);
        out = Reaches(kPictureBox, kStairs);
    });
    EXPECT_TRUE(in);
    EXPECT_TRUE(out);
    EXPECT_FALSE(Reaches(kLanding, kPictureBox));

    // The squeeze behind the guest wardrobe is the player's alone: with the linen door locked the
    // Doctor has no way from the guest room into the linen room.
    Get<DoorScr>("World/Doors/Door3/DoorPivot").close = true;
    engine->Frame();
    EXPECT_FALSE(Reaches(kGuestRoom, kLinenKey));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// The chain as a player plays it, with the joystick and the prompts only (scenes/dev/floor2_chain.txt):
// the screamer, the linen key, the torn half, the candles, the picture box, the key of the last
// door, and the stairs down.
TEST(UpperFloorChain, APlayerWalksItFromTheLandingToTheStairsWithEveryRewardInHand) {
    int exitCode = -1;
    std::vector<std::string> lines;
    for (const std::string& line : test::PlayScript(2, "floor2_chain.txt", exitCode))
        if (line.find(" = ") != std::string::npos || line.find(" active=") != std::string::npos ||
            line.starts_with("scene ") || line.starts_with("error"))
            lines.push_back(line);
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

TEST_F(GameScenes, TheUpperFloorsStairsSaveItBeforeTheyLeaveIt) {
    Enter(2);
    // Onto the top of the flight: the prompt comes up.
    At("Player").transform.SetPosition({14.1f, 4.31f, -22.3f});
    engine->Frames(3);
    Press("Canvas/Buttons/StairsDownButton");
    engine->Frame();
    EXPECT_EQ(engine->CurrentScene().buildIndex, 1);
    const auto snapshot = FileSystem::ReadAll(SaveFiles::Path(SaveFiles::kFloor[1]));
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->size(), 1888 + 31 * kSaveLibraryName.size());
    EXPECT_EQ(SaveFiles::SavedSceneIndex(), 2);
}

TEST_F(GameScenes, AFloorCountsTheTimeInTheHouseAndANewGameStartsTheCountAgain) {
    Enter(2);
    engine->Frames(120);
    EXPECT_NEAR(PlayTimeScr::Seconds(), 2.0f, 0.05f);
    // Paused, the house keeps no time.
    Press("Canvas/LookArea/PauseButton");
    engine->Frames(60);
    EXPECT_NEAR(PlayTimeScr::Seconds(), 2.0f, 0.05f);

    Enter(0);
    engine->Frames(60);
    EXPECT_NEAR(PlayTimeScr::Seconds(), 2.0f, 0.05f) << "the menu counts nothing";
    Press("Canvas/Menu/NewGameButton");
    Press("Canvas/GameDifficulty/NormalButton");
    EXPECT_EQ(PlayTimeScr::Seconds(), 0.0f);
}

TEST(PlayTime, ReadsInMinutesAndSecondsThenHoursAndMinutes) {
    const std::pair<float, const char*> cases[] = {
        {0, "0 min 00 s"}, {59.6f, "1 min 00 s"}, {754, "12 min 34 s"}, {3599, "59 min 59 s"},
        {3600, "1 h 00 min"}, {3725, "1 h 02 min"}, {-3, "0 min 00 s"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(FormatPlayTime(seconds), text) << seconds;
}

TEST_F(GameScenes, TheEndingTellsTheEscapeTheTimeAndTheDifficultyAndLeadsBackToTheMenu) {
    SaveFileWriter rates;
    rates.Write(Difficulty{120, 5});
    ASSERT_TRUE(SaveFiles::Write(SaveFiles::kDifficulty, rates));
    engine->Prefs().SetFloat(PlayTimeScr::kKey, 3725);

    Enter(4);
    EXPECT_EQ(Get<Text>("Canvas/Ending/Line1").text, "The storm doors give onto wet grass and a grey sky.");
    EXPECT_EQ(Get<Text>("Canvas/Ending/Line2").text,
              "Two small shapes go ahead of you down the garden, hand in hand, and do not look back.");
    EXPECT_EQ(Get<Text>("Canvas/Ending/Line3").text,
              "Behind you, at the top of the cellar steps, someone stands in the doorway and does not follow.");
    EXPECT_EQ(Get<Text>("Canvas/Ending/Title").text, "You got out.");
    EXPECT_EQ(Get<Text>("Canvas/Ending/TimePlayed").text, "Time in the house: 1 h 02 min");
    EXPECT_EQ(Get<Text>("Canvas/Ending/Difficulty").text, "Difficulty: Hard");

    Press("Canvas/Ending/MenuButton");
    engine->Frame();
    EXPECT_EQ(engine->CurrentScene().buildIndex, 0);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace dh
