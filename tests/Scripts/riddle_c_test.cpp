#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/Objects/15/Obj15BGScr.h"
#include "Scripts/GameScripts/Objects/15/Obj15Scr.h"
#include "Scripts/GameScripts/Objects/15/Obj15Trigger.h"
#include "Scripts/GameScripts/Riddles/Scr15.h"
#include "Scripts/Player/CharacterMovment.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "tests/engine/DevScene.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

const std::string kBoard = "Canvas/Fifteen/Board";
constexpr float kPitch = 333;

bool Near(Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-4f; }

// A board as tile numbers in reading order (row by row, top first); 0 is the gap.
using Layout = std::array<int, 9>;

// The target picture in reading order, by the number of the go field that belongs in each cell.
constexpr Layout kTarget = {3, 2, 1, 8, 4, 7, 6, 5, 0};

// The moves of a shortest solution, as the tiles to press in order: a breadth-first search over
// every board reachable from `from`.
std::vector<int> ShortestSolution(const Layout& from, const Layout& to) {
    auto code = [](const Layout& b) {
        int c = 0;
        for (int v : b) c = c * 9 + v;
        return c;
    };
    struct Step {
        int previous;
        int tile;
    };
    std::unordered_map<int, Step> seen{{code(from), {-1, 0}}};
    std::deque<Layout> queue{from};
    const int goal = code(to);
    while (!queue.empty() && !seen.count(goal)) {
        Layout b = queue.front();
        queue.pop_front();
        int gap = static_cast<int>(std::find(b.begin(), b.end(), 0) - b.begin());
        int row = gap / 3, col = gap % 3;
        const int moves[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        for (const auto& m : moves) {
            int r = row + m[0], c = col + m[1];
            if (r < 0 || r > 2 || c < 0 || c > 2) continue;
            Layout next = b;
            std::swap(next[gap], next[r * 3 + c]);
            if (seen.count(code(next))) continue;
            seen[code(next)] = {code(b), b[r * 3 + c]};
            queue.push_back(next);
        }
    }
    std::vector<int> presses;
    for (int c = goal; seen.count(c) && seen.at(c).previous >= 0; c = seen.at(c).previous)
        presses.push_back(seen.at(c).tile);
    std::reverse(presses.begin(), presses.end());
    return presses;
}

// The fifteen-puzzle fixture scene, with the Doctor waiting far from every volume. The shared
// assets come along, since the scene uses their sprites and sounds.
class FifteenTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CopyGameAssets();
        Reload();
    }
    // A fresh engine on the fixture, after its first frame; what went wrong before is reported.
    void Reload() {
        ExpectNoErrors();
        StartEngine();
        InputFeed::Reset();
        json scene = test::DevScene("riddle_fifteen.json");
        scene["objects"].push_back({{"name", "Doctor"},
                                    {"tag", "Doctor"},
                                    {"position", {100, 0, 0}},
                                    {"components", {{{"type", "BoxCollider"}, {"kinematicBody", true}}}}});
        ASSERT_TRUE(engine->LoadJsonNow(scene, "riddle_fifteen.json")) << engine->LastLoadError();
        engine->Frame();
    }
    void TearDown() override {
        ExpectNoErrors();
        InputFeed::Reset();
        EngineFixture::TearDown();
    }

    Obj15Trigger& Trigger() { return Get<Obj15Trigger>("World/Box/Trigger"); }
    Obj15BGScr& Board() { return Get<Obj15BGScr>(kBoard); }
    Obj15Scr& Tile(int n) { return Get<Obj15Scr>(TilePath(n)); }
    static std::string TilePath(int n) { return kBoard + "/Tile" + std::to_string(n); }
    Scr15& Reward() { return Get<Scr15>("World/Box/Reward"); }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }

    // Opens the board as its prompt does; the board sets itself up in the next frame.
    void Open() {
        Trigger().Obj15On();
        engine->Frame();
    }
    // A tap on the tile's button, through its wiring.
    void Press(int n) { Get<Button>(TilePath(n)).Press(); }

    // The number of the go field that names an object, 0 for none.
    int NumberOf(const GameObject* object) {
        Obj15BGScr& b = Board();
        const Ref<GameObject>* fields[] = {&b.go1, &b.go2, &b.go3, &b.go4, &b.go5, &b.go6, &b.go7, &b.go8};
        for (int n = 1; n <= 8; ++n)
            if (object && fields[n - 1]->TryGet() == object) return n;
        return 0;
    }
    Layout Cells() {
        Layout cells{};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) cells[j * 3 + i] = NumberOf(Board().gmArr[i][j].TryGet());
        return cells;
    }

    // Every tile stands where the board records it, at its cell's place, and one cell is the gap.
    void ExpectConsistent() {
        Layout cells = Cells();
        EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), 1);
        for (int n = 1; n <= 8; ++n) {
            Obj15Scr& t = Tile(n);
            ASSERT_TRUE(t.i >= 0 && t.i <= 2 && t.j >= 0 && t.j <= 2) << "tile " << n;
            EXPECT_EQ(cells[t.j * 3 + t.i], n) << "tile " << n;
            Vector3 at = t.transform->localPosition;
            EXPECT_FLOAT_EQ(at.x, -kPitch + kPitch * t.i) << "tile " << n;
            EXPECT_FLOAT_EQ(at.y, kPitch - kPitch * t.j) << "tile " << n;
        }
    }

    // Opens the board and solves it from the scene's start in a shortest solution.
    std::vector<int> Solve() {
        Open();
        std::vector<int> presses = ShortestSolution(Cells(), kTarget);
        for (int n : presses) Press(n);
        return presses;
    }
};

struct MoveRow {
    const char* name;
    std::vector<int> before;  // presses that set the board up
    int tile;
    float dx, dy;  // expected change of the tile's local position
};

TEST_F(FifteenTest, APressSlidesATileBorderingTheGapOneCellAndNoOtherTile) {
    const MoveRow rows[] = {
        {"left of the gap in the bottom row: right", {}, 8, kPitch, 0},
        {"above the gap in the corner: down", {}, 6, 0, -kPitch},
        {"right of the gap: left", {8}, 8, -kPitch, 0},
        {"below the gap: up", {6}, 6, 0, kPitch},
        // With the gap in the middle, each side's tile slides into it.
        {"gap in the middle, from the left", {8, 5}, 4, kPitch, 0},
        {"gap in the middle, from above", {8, 5}, 2, 0, -kPitch},
        {"gap in the middle, from the right", {8, 5}, 6, -kPitch, 0},
        {"gap in the middle, from below", {8, 5}, 5, 0, kPitch},
        {"away from the gap", {}, 1, 0, 0},
        {"diagonal to the gap", {8, 5}, 1, 0, 0},
        {"two cells from the gap in its row", {}, 7, 0, 0},
    };
    for (const MoveRow& row : rows) {
        SCOPED_TRACE(row.name);
        Reload();
        Open();
        for (int n : row.before) Press(n);
        ExpectConsistent();
        Layout before = Cells();
        std::array<Vector3, 9> places{};
        for (int n = 1; n <= 8; ++n) places[n] = Tile(n).transform->localPosition;

        Press(row.tile);

        for (int n = 1; n <= 8; ++n) {
            Vector3 moved = Tile(n).transform->localPosition - places[n];
            EXPECT_FLOAT_EQ(moved.x, n == row.tile ? row.dx : 0) << "tile " << n;
            EXPECT_FLOAT_EQ(moved.y, n == row.tile ? row.dy : 0) << "tile " << n;
        }
        ExpectConsistent();
        Layout after = Cells();
        bool moved = row.dx != 0 || row.dy != 0;
        EXPECT_EQ(after == before, !moved);
        // A move swaps the tile with the gap and nothing else.
        int differing = 0;
        for (int c = 0; c < 9; ++c) differing += after[c] != before[c];
        EXPECT_EQ(differing, moved ? 2 : 0);
    }
}

// Presses in the frame the board opens come before the board has filled its grid.
TEST_F(FifteenTest, PressesBeforeTheBoardHasSetItselfUpMoveNothing) {
    Trigger().Obj15On();
    std::array<Vector3, 9> places{};
    for (int n = 1; n <= 8; ++n) places[n] = Tile(n).transform->localPosition;
    for (int n : {1, 5, 8, 6}) Press(n);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(Tile(n).transform->localPosition, places[n]) << "tile " << n;
    engine->Frame();
    ExpectConsistent();
    Press(8);
    EXPECT_FLOAT_EQ(Tile(8).transform->localPosition.x - places[8].x, kPitch) << "the board plays once set up";
    ExpectConsistent();
}

TEST_F(FifteenTest, AShortestSolutionFromTheScenesStartTakes24MovesAndRewardsTwoSecondsLater) {
    Open();
    EXPECT_EQ(Cells(), (Layout{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    ExpectConsistent();
    std::vector<int> presses = ShortestSolution(Cells(), kTarget);
    EXPECT_EQ(presses.size(), 24u);
    for (std::size_t k = 0; k + 1 < presses.size(); ++k) Press(presses[k]);
    engine->Frames(200);
    EXPECT_FALSE(Reward().open) << "one move short of the picture";
    Press(presses.back());
    EXPECT_EQ(Cells(), kTarget);
    ExpectConsistent();

    // The solved board stays up for two seconds, then closes itself and hands out the reward.
    engine->Frames(119);
    EXPECT_TRUE(Shown(kBoard));
    EXPECT_TRUE(Shown("Canvas/Fifteen"));
    EXPECT_FALSE(Reward().open);
    engine->Frame();
    EXPECT_FALSE(Shown(kBoard));
    EXPECT_FALSE(Shown("Canvas/Fifteen"));
    EXPECT_FALSE(Shown("Canvas/SkipButton"));
    EXPECT_TRUE(Reward().open);
    EXPECT_TRUE(Get<CharacterMovment>("Player").Active);
}

TEST_F(FifteenTest, AnUnsolvedBoardNeverRewards) {
    Open();
    for (int n : {8, 5, 4, 1, 2, 5}) Press(n);
    engine->Frames(300);
    EXPECT_TRUE(Shown(kBoard));
    EXPECT_FALSE(Reward().open);
}

struct WaitRow {
    const char* name;
    int tile;
    bool moves;  // the press moves the tile and unsolves the board
};

TEST_F(FifteenTest, APressDuringTheTwoSecondWaitStillRewardsExactlyOnce) {
    const WaitRow rows[] = {
        {"a press that unsolves the board", 5, true},
        {"a press on the still-solved board starts a second wait", 1, false},
    };
    for (const WaitRow& row : rows) {
        SCOPED_TRACE(row.name);
        Reload();
        Solve();
        engine->Frames(60);
        Press(row.tile);
        EXPECT_EQ(Cells() != kTarget, row.moves);
        engine->Frames(60);
        EXPECT_TRUE(Reward().open);
        EXPECT_FALSE(Shown(kBoard));

        // The reward's first step hides the skip button: shown again, it stays up, so no second
        // reward follows when the second wait would have ended.
        Object("Canvas/SkipButton").SetActive(true);
        engine->Frames(90);
        EXPECT_TRUE(Shown("Canvas/SkipButton"));
    }
}

TEST_F(FifteenTest, ClosingTheBoardDuringItsWaitHoldsTheRewardBackUntilTheNextPress) {
    Solve();
    engine->Frames(60);
    Trigger().Obj15Off();
    engine->Frames(180);
    EXPECT_FALSE(Reward().open);

    // Opened again, the board is still solved; a press that moves nothing runs the test again.
    Open();
    Press(1);
    engine->Frames(119);
    EXPECT_FALSE(Reward().open);
    engine->Frame();
    EXPECT_TRUE(Reward().open);
}

TEST_F(FifteenTest, OpeningAndClosingTheBoardSwapsTheControlsAndTheTilesKeepTheirCells) {
    Open();
    EXPECT_TRUE(Shown("Canvas/Fifteen"));
    EXPECT_TRUE(Shown("Canvas/SkipButton"));
    EXPECT_FALSE(Shown("Canvas/Controls"));
    EXPECT_FALSE(Shown("Canvas/Buttons"));
    Press(8);
    Press(5);

    Trigger().Obj15Off();
    EXPECT_FALSE(Shown("Canvas/Fifteen"));
    EXPECT_FALSE(Shown("Canvas/SkipButton"));
    EXPECT_TRUE(Shown("Canvas/Controls"));
    EXPECT_TRUE(Shown("Canvas/Buttons"));
    engine->Frames(5);

    Open();
    EXPECT_EQ(Cells(), (Layout{1, 2, 3, 4, 0, 6, 7, 5, 8}));
    ExpectConsistent();
    Press(5);
    EXPECT_EQ(Cells(), (Layout{1, 2, 3, 4, 5, 6, 7, 0, 8}));
}

TEST_F(FifteenTest, ThePromptComesUpForAnyBodyOnEnteringAndGoesDownWhenOneLeaves) {
    Transform& doctor = Object("Doctor").transform;
    Transform& player = Object("Player").transform;
    const std::string prompt = "Canvas/Buttons/FifteenButton";
    EXPECT_FALSE(Shown(prompt));

    doctor.SetPosition({0, 1, 1});
    engine->Frames(3);
    EXPECT_TRUE(Shown(prompt));
    // Raised on entering only: hidden while the body stays, it stays down.
    Object(prompt).SetActive(false);
    engine->Frames(3);
    EXPECT_FALSE(Shown(prompt));

    player.SetPosition({0, 0.91f, 0.3f});
    engine->Frames(3);
    EXPECT_TRUE(Shown(prompt));
    // The Doctor walking out takes it down though the player is still inside.
    doctor.SetPosition({100, 0, 0});
    engine->Frames(3);
    EXPECT_FALSE(Shown(prompt));
}

// The reward as a rewarded video starts it: the board was never opened.
class RewardTest : public FifteenTest {
protected:
    void SetUp() override {
        FifteenTest::SetUp();
        targetStart = Object("World/Box/LookPath/Target").transform.localPosition;
        Reward().End15();
    }
    Vector3 Target() { return Object("World/Box/LookPath/Target").transform.localPosition; }
    Vector3 targetStart;
};

TEST_F(RewardTest, TheSolveHandsOutTheRewardAtOnce) {
    EXPECT_FALSE(Shown("Canvas/SkipButton"));
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(Shown("World/Bodies/Body" + std::to_string(n)), n >= 4) << "body " << n;
    EXPECT_TRUE(Get<BoxCollider>("World/Box/Key").enabled);
    EXPECT_FALSE(Get<CharacterController>("Player").enabled);
    EXPECT_TRUE(Get<CharacterMovment>("Player").Active);
    EXPECT_FALSE(Shown("Canvas/Fifteen"));
    // Only the panel is hidden; the board itself is left as it was.
    EXPECT_TRUE(Shown(kBoard));
    EXPECT_TRUE(Reward().open);
}

TEST_F(RewardTest, TheLidTurnsTwoDegreesAFrameUntilOpenThenThePuzzleVolumeGoesOff) {
    Transform& lid = Object("World/Box/Lid").transform;
    BoxCollider& volume = Get<BoxCollider>("World/Box/Trigger");
    auto openAngle = [&] { return Quaternion::Angle(Quaternion::Identity(), lid.Rotation()); };
    engine->Frames(21);
    EXPECT_NEAR(openAngle(), 42, 1e-3);
    EXPECT_LT(lid.Rotation().x, 0.37f);
    // The 22nd turn takes the x of the rotation past 0.37; the frame after, the lid rests.
    engine->Frame();
    EXPECT_NEAR(openAngle(), 44, 1e-3);
    EXPECT_TRUE(volume.enabled);
    engine->Frame();
    EXPECT_FALSE(volume.enabled);
    engine->Frames(100);
    EXPECT_NEAR(openAngle(), 44, 1e-3);
    // A turn about +x dips the lid's forward axis, so its near edge, on its -z side, rises.
    EXPECT_LT(lid.Forward().y, 0);
}

struct PhaseRow {
    const char* name;
    int endFrame;        // frames after the solve when the movement ends
    Vector3 bound;       // where each axis stops
    Vector3 direction;   // +1 approached from below, -1 from above, 0 the axis does not move
};

TEST_F(RewardTest, TheCameraFollowsTheTargetThroughItsThreeMovements) {
    const float step = 200.0f / 60.0f;
    // Each axis stops within one step past its bound.
    auto expectAt = [&](float value, float bound, float direction, float held) {
        if (direction > 0) {
            EXPECT_GE(value, bound);
            EXPECT_LT(value, bound + step);
        } else if (direction < 0) {
            EXPECT_LE(value, bound);
            EXPECT_GT(value, bound - step);
        } else {
            EXPECT_FLOAT_EQ(value, held);
        }
    };
    AudioSource& sound = Get<AudioSource>("World/Box/Reward");
    engine->Frames(120);
    EXPECT_TRUE(Near(Target(), targetStart)) << "the target rests for the first two seconds";
    EXPECT_TRUE(sound.isPlaying());

    const PhaseRow rows[] = {
        {"first movement", 240, {13.79f, -373.62f, 131.29f}, {-1, -1, 1}},
        {"second movement", 360, {74.38f, -356.67f, 131.29f}, {1, 1, 0}},
        {"third movement", 480, {69.58f, -291.29f, 127.89f}, {-1, 1, -1}},
    };
    int frame = 120;
    for (const PhaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        Vector3 held = Target();
        engine->Frames(row.endFrame - frame);
        frame = row.endFrame;
        Vector3 at = Target();
        expectAt(at.x, row.bound.x, row.direction.x, held.x);
        expectAt(at.y, row.bound.y, row.direction.y, held.y);
        expectAt(at.z, row.bound.z, row.direction.z, held.z);
        // Every axis has long reached its bound, so the camera looks straight at the target.
        Transform& cam = Object("Player/Camera").transform;
        Vector3 toTarget = (Object("World/Box/LookPath/Target").transform.Position() - cam.Position()).Normalized();
        EXPECT_GT(Vector3::Dot(cam.Forward(), toTarget), 0.99999f);
    }
}

TEST_F(RewardTest, ControlReturnsEightSecondsAfterTheSolveAndTheSequenceEnds) {
    // The prompt is still up from walking in; the end takes it down.
    Object("Canvas/Buttons/FifteenButton").SetActive(true);
    Object("Canvas/Controls").SetActive(false);
    Object("Canvas/Buttons").SetActive(false);
    engine->Frames(479);
    EXPECT_TRUE(Get<CharacterMovment>("Player").Active);
    EXPECT_FALSE(Get<CharacterController>("Player").enabled);
    EXPECT_FALSE(Shown("Canvas/Controls"));
    Vector3 heldTarget = Target();

    engine->Frame();
    EXPECT_FALSE(Get<CharacterMovment>("Player").Active);
    EXPECT_TRUE(Get<CharacterController>("Player").enabled);
    EXPECT_TRUE(Shown("Canvas/Controls"));
    EXPECT_TRUE(Shown("Canvas/Buttons"));
    EXPECT_FALSE(Shown("Canvas/Buttons/FifteenButton"));
    EXPECT_EQ(engine->CurrentScene().Find("World/Box/Reward"), nullptr);
    EXPECT_TRUE(Shown("World/Box/Lid"));
    engine->Frames(60);
    EXPECT_TRUE(Near(Target(), heldTarget));
}

}  // namespace
}  // namespace dh
