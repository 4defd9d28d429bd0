/*
 * Plays the sliding tile puzzle on the box from two scripts, one solving it and one closing it
 * unsolved, and compares the lines of each run, in order, with a fixed list. Solving hides the
 * board, holds the player while the lid opens, swaps the bodies and leads to the key that unlocks
 * the door. Closing must leave the tiles where they were and the box shut.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/PlayScript.h"

namespace dh {
namespace {

// The fifteen-puzzle fixture played by its scripts, through the joystick and presses only.
std::vector<std::string> Play(const std::string& script, int& exitCode) {
    // The scene is fixed, so both tests start from the same board. The exit code comes back
    // through the reference, so it has to be checked in a statement after the one that makes this
    // call.
    return test::PlayScript("riddle_fifteen.json", script, exitCode);
}

// The bodies are swapped in two stages: Body1 for Body4 as the box opens, then Body2 and Body3 for
// Body5 and Body6 after the player has the controls back.
TEST(FifteenScripts, SolvedInTwentyFourMovesTheBoxOpensAndGivesUpItsKey) {
    int exitCode = -1;
    // The three gmArr literals have no commas between them and join into one expected line; a
    // comma would split it and fail the test. Tile5 stands at gmArr[1][2], the same 1 and 2 as the
    // i and j lines, and is printed at (0, -333), so read together the first index runs along x
    // and the second down y. The lid's 0.3746 and 0.9272 are a turn of 44 degrees about x.
    const std::vector<std::string> expected = {
        "Canvas/Buttons/FifteenButton active=false",
        "Canvas/Buttons/FifteenButton active=true",
        "Canvas/Fifteen active=true",
        "Canvas/SkipButton active=true",
        "Canvas/Controls active=false",
        "Canvas/Buttons active=false",
        "Obj15BGScr.gmArr = [[Canvas/Fifteen/Board/Tile3, Canvas/Fifteen/Board/Tile8, Canvas/Fifteen/Board/Tile6], "
        "[Canvas/Fifteen/Board/Tile2, Canvas/Fifteen/Board/Tile4, Canvas/Fifteen/Board/Tile5], "
        "[Canvas/Fifteen/Board/Tile1, Canvas/Fifteen/Board/Tile7, null]]",
        "Obj15Scr.i = 1",
        "Obj15Scr.j = 2",
        "Canvas/Fifteen/Board/Tile5 position=(0.0000, -333.0000, 0.0000)",
        "Canvas/Fifteen active=true",
        "Canvas/Fifteen active=false",
        "Canvas/Fifteen/Board active=false",
        "Canvas/SkipButton active=false",
        "CharacterMovment.Active = true",
        "CharacterController.enabled = false",
        "BoxCollider.enabled = true",
        "World/Bodies/Body1 active=false",
        "World/Bodies/Body4 active=true",
        "World/Box/Lid rotation=(0.3746, 0.0000, 0.0000, 0.9272)",
        "BoxCollider.enabled = false",
        "Canvas/Controls active=false",
        "CharacterMovment.Active = true",
        "World/Box/LookPath/Target position=(0.6667, 1.3000, 2.0667)",
        "Player/Camera rotation=(0.0774, 0.1789, -0.0141, 0.9807)",
        "Canvas/Controls active=true",
        "Canvas/Buttons active=true",
        "Canvas/Buttons/FifteenButton active=false",
        "CharacterMovment.Active = false",
        "CharacterController.enabled = true",
        "World/Bodies/Body2 active=false",
        "World/Bodies/Body3 active=false",
        "World/Bodies/Body5 active=true",
        "World/Bodies/Body6 active=true",
        "Canvas/Buttons/KeyButton active=true",
        "World/Box/Key active=false",
        "DoorScr.close = false",
        "Player position=(0.0000, 0.9000, 0.3000)",
    };
    EXPECT_EQ(Play("riddle_fifteen_solve.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

TEST(FifteenScripts, ClosedUnsolvedTheBoardKeepsItsTilesAndNothingIsRewarded) {
    int exitCode = -1;
    // Tile8 and the index i are read before closing and again after reopening, and must agree.
    // Active = false means the player is not held, and Scr15.open = false that the box gave
    // nothing.
    const std::vector<std::string> expected = {
        "Canvas/Fifteen/Board/Tile1 position=(-333.0000, 333.0000, 0.0000)",
        "Canvas/Fifteen/Board/Tile8 position=(333.0000, -333.0000, 0.0000)",
        "Obj15Scr.i = 2",
        "Canvas/Fifteen active=false",
        "Canvas/SkipButton active=false",
        "Canvas/Controls active=true",
        "Canvas/Buttons active=true",
        "Canvas/Buttons/FifteenButton active=true",
        "Canvas/Fifteen active=true",
        "Obj15Scr.i = 2",
        "Canvas/Fifteen/Board/Tile8 position=(333.0000, -333.0000, 0.0000)",
        "Canvas/Fifteen/Board/Tile5 position=(0.0000, -333.0000, 0.0000)",
        "Canvas/Fifteen active=false",
        "CharacterMovment.Active = false",
        "Scr15.open = false",
        "Canvas/Buttons/FifteenButton active=false",
        "Player position=(0.0000, 0.9000, -2.2000)",
    };
    EXPECT_EQ(Play("riddle_fifteen_close.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace dh
