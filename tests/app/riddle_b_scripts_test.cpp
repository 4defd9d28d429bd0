/*
 * Plays two scenes from script files: one with a trap door and a safe, both behind keypads, and
 * one with a puzzle of cells that locks a door. Each test compares the lines of its run, in order,
 * with a fixed list and then expects exit code 0. Solved runs end with the door open and the
 * player at a set position, while abandoned runs check what is kept and what is dropped: a keypad
 * loses its digits, the cell puzzle keeps its cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/PlayScript.h"

namespace dh {
namespace {


// The door opens, then shuts, and only after that does the PinButton prompt appear. The code 1234
// is refused and the text emptied before the right code is accepted.
TEST(RiddleBScripts, TheTrapShutsTheDoorBehindThePlayerAndItsCodeLockLetsThemOut) {
    int exitCode = -1;
    // DoorScr.close acts as the lock: it reads false before open can turn true, and it is still
    // true in the cell puzzle that was closed unsolved. The door does not open by itself after the
    // code; DoorButton comes up first.
    const std::vector<std::string> expected = {
        "DoorScr.open = true",
        "DoorScr.open = false",
        "World/Trap active=true",
        "World/Trap active=false",
        "AudioSource.clip = doorSlam",
        "PincodeScr.once = true",
        "DoorScr.smooth = 2",
        "Canvas/Buttons/PinButton active=true",
        "Canvas/DoorKeypad active=true",
        "AudioSource.clip = codeWrong",
        "Text.text = 12",
        "Text.text = 1234",
        "AudioSource.clip = codeWrong",
        "Text.text = ",
        "AudioSource.clip = codeCorrect",
        "Canvas/DoorKeypad active=false",
        "Canvas/Buttons/PinButton active=false",
        "World/TrapDoor/DoorPivot/Leaf/Lock active=false",
        "BoxCollider.enabled = false",
        "DoorScr.close = false",
        "Canvas/Buttons/DoorButton active=true",
        "DoorScr.open = true",
        "Player position=(-2.0000, 0.9000, 1.5000)",
    };
    EXPECT_EQ(test::PlayScript("riddle_pincode.json", "riddle_pincode.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// The chain runs from the code to the safe door, then to the key inside, and from the key to the
// ward door. Key goes inactive when taken, and only then does the door's close flag read false.
TEST(RiddleBScripts, TheSafeSwingsOpenOnItsCodeAndItsKeyOpensTheWardDoor) {
    int exitCode = -1;
    // The door's y is -0.7071 times the sine of half its turn. At 59 frames half of 118 degrees is
    // 59, giving -0.6061; one frame earlier it is -0.5997, just short of the limit. The rotation
    // is listed twice to show that the door has stopped, so a change to the step or the limit
    // changes both lines.
    const std::vector<std::string> expected = {
        "Canvas/Buttons/SafeButton active=false",
        "Canvas/Buttons/SafeButton active=true",
        "Canvas/SafeKeypad active=true",
        "Text.text = 2580",
        "AudioSource.clip = codeCorrect",
        "Canvas/SafeKeypad active=false",
        "Canvas/Buttons/SafeButton active=false",
        "PinSafeboxScr.open = true",
        "BoxCollider.enabled = true",
        // 59 frames of -2 degrees: the first turn whose y is at -0.6 or below, kept from then on.
        "World/Safe/SafeDoor rotation=(-0.3642, -0.6061, -0.6061, 0.3642)",
        "World/Safe/SafeDoor rotation=(-0.3642, -0.6061, -0.6061, 0.3642)",
        "Canvas/Buttons/KeyButton active=true",
        "World/Safe/Key active=false",
        "DoorScr.close = false",
        "Canvas/Buttons/DoorButton active=true",
        "DoorScr.open = true",
        "Player position=(2.1422, 0.9000, 4.0534)",
    };
    EXPECT_EQ(test::PlayScript("riddle_pincode.json", "riddle_safe.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// The keypad is first opened and closed with no digits in it. The second time 12 is typed, and
// SafeButton goes inactive along with the keypad, as it does when the player leaves the volume.
TEST(RiddleBScripts, WalkingAwayFromAKeypadClosesItAndDropsTheDigits) {
    int exitCode = -1;
    // The text is read both after leaving and after reopening, so digits that came back with the
    // panel would be caught too.
    const std::vector<std::string> expected = {
        "Canvas/SafeKeypad active=true",
        "Canvas/SafeKeypad active=false",
        "Canvas/SafeKeypad active=true",
        "Text.text = 12",
        "Canvas/SafeKeypad active=false",
        "Canvas/Buttons/SafeButton active=false",
        "Text.text = ",
        "Canvas/Buttons/SafeButton active=true",
        "Canvas/SafeKeypad active=true",
        "Text.text = ",
        "PinSafeboxScr.open = false",
    };
    EXPECT_EQ(test::PlayScript("riddle_pincode.json", "riddle_pincode_leave.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// A cell's active flag and its sprite are read as a pair, false with cellOff and true with cellOn,
// so logic and picture must change together.
TEST(RiddleBScripts, LightingAllCellsUnlocksThePuzzleDoor) {
    int exitCode = -1;
    // Puzzle is still active on the first line after the last cell and inactive on the next, so
    // the panel closes a while after the solution, not at once. The door then changes its sprite
    // to doorPuzzle2 and loses its Images.
    const std::vector<std::string> expected = {
        "Canvas/Buttons/PuzzleButton active=false",
        "Canvas/Buttons/PuzzleButton active=true",
        "Canvas/Puzzle active=true",
        "Canvas/PuzzleEndButt active=true",
        "Canvas/Controls active=false",
        "Canvas/Buttons active=false",
        "PuzzleButtonScr.active = true",
        "PuzzleButtonScr.active = false",
        "Image.sprite = cellOff",
        "PuzzleButtonScr.active = true",
        "Image.sprite = cellOn",
        "PuzzleButtonScr.active = true",
        "Canvas/Puzzle active=true",
        "Canvas/Puzzle active=false",
        "Canvas/PuzzleEndButt active=false",
        "Canvas/Controls active=true",
        "Canvas/Buttons active=true",
        "Canvas/Buttons/PuzzleButton active=false",
        "BoxCollider.enabled = false",
        "DoorScr.close = false",
        "World/PuzzleDoor/DoorPivot/Leaf/Images active=false",
        "SpriteRenderer.sprite = doorPuzzle2",
        "Canvas/Buttons/PuzzleButton active=false",
        "DoorScr.open = true",
        "Player position=(-2.0000, 0.9000, 7.5000)",
    };
    EXPECT_EQ(test::PlayScript("riddle_cells.json", "riddle_cells.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// The same false and true pair is read before closing and again after the player has left and come
// back, so the cells are neither reset nor shuffled. DoorScr.close stays true: nothing is
// unlocked.
TEST(RiddleBScripts, ClosingTheCellPuzzleUnsolvedKeepsItsCells) {
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "PuzzleButtonScr.active = false",
        "PuzzleButtonScr.active = true",
        "Canvas/Puzzle active=false",
        "Canvas/PuzzleEndButt active=false",
        "Canvas/Controls active=true",
        "Canvas/Buttons active=true",
        "Canvas/Buttons/PuzzleButton active=true",
        "DoorScr.close = true",
        "Canvas/Buttons/PuzzleButton active=false",
        "Canvas/Buttons/PuzzleButton active=true",
        "PuzzleButtonScr.active = false",
        "PuzzleButtonScr.active = true",
        "Image.sprite = cellOn",
    };
    EXPECT_EQ(test::PlayScript("riddle_cells.json", "riddle_cells_close.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace dh
