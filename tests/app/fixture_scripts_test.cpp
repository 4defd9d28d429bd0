/*
 * Plays three scripts against one scene, corridor.json, and checks what each run printed. Each
 * test hands a script name to Play, which passes it to PlayScript and returns the output as a list
 * of lines. That list must equal the expected one in full, so a missing, extra or reordered line
 * fails the test. The exit code comes back separately through the reference argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/PlayScript.h"

namespace dh {
namespace {

// The walk-and-act fixture played by its scripts, through the joystick and the prompts only.
std::vector<std::string> Play(const std::string& script, int& exitCode) {
    return test::PlayScript("corridor.json", script, exitCode);
}

TEST(FixtureScripts, TheKeyOpensTheLockedDoorAndThePlayerWalksThrough) {
    // Starts at -1 so that a run which never sets the code cannot pass the check for 0.
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "Canvas/Buttons/KeyButton active=false",
        "Canvas/Buttons/KeyButton active=true",
        "World/Key0 active=false",
        "Canvas/Buttons/KeyButton active=false",
        "Canvas/Buttons/DoorButton active=true",
        "DoorScr.open = true",
        "Player position=(-2.0000, 0.9000, 8.0000)",
    };
    EXPECT_EQ(Play("key_door.txt", exitCode), expected);
    // Read only after Play has returned, since that call fills it in.
    EXPECT_EQ(exitCode, 0);
}

TEST(FixtureScripts, TheJammedDoorRefusesAndItsTipFades) {
    int exitCode = -1;
    // Colours are compared as text, digit for digit. The last alpha, -0.078431316, is below zero,
    // so the fade is expected unclamped, with image and text ending on the same value.
    const std::vector<std::string> expected = {
        "Canvas/Buttons/DoorButton active=true",
        "Canvas/LockedImages active=true",
        "Image.color = (1, 1, 1, 0)",
        "Image.color = (1, 1, 1, 1)",
        "Text.color = (0, 0, 0, 1)",
        "Image.color = (1, 1, 1, 0)",
        "DoorScr.open = false",
        "Image.color = (1, 1, 1, 1)",
        "Image.color = (1, 1, 1, 0.50980395)",
        "Image.color = (1, 1, 1, -0.078431316)",
        "Text.color = (0, 0, 0, -0.078431316)",
        "Player position=(2.0000, 0.9000, 4.0000)",
    };
    EXPECT_EQ(Play("jammed_tip.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

TEST(FixtureScripts, TheNoteRevealsTheSecondKeyAndTheViewerPagesToIt) {
    int exitCode = -1;
    // The panel and the controls swap: NotePanel true goes with Controls false, then both reverse.
    // Likewise NoNote turns false once Page2 is active.
    const std::vector<std::string> expected = {
        "Canvas/Buttons/NoteButton active=false",
        "Canvas/Buttons/NoteButton active=true",
        "Canvas/NotePanel active=true",
        "Canvas/Controls active=false",
        "World/Note1 active=false",
        "BoxCollider.enabled = true",
        "Canvas/NotePanel active=false",
        "Canvas/Controls active=true",
        "Canvas/Buttons/NoteButton active=false",
        "Canvas/Buttons/KeyButton active=true",
        "World/Key1 active=false",
        "DoorScr.close = false",
        "Canvas/NotesViewer/Panel/NoNote active=true",
        "Canvas/NotesViewer/Panel/Page2 active=true",
        "Canvas/NotesViewer/Panel/NoNote active=false",
        "Player position=(0.0000, 0.9000, -4.0000)",
    };
    EXPECT_EQ(Play("note_key.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace dh
