/*
 * Plays the piano and clock riddles from script files and compares the lines each run gives back
 * with a fixed list. Both scenes are played twice, once to the solution and once closed unsolved,
 * so the lists show what solving changes and what merely closing leaves alone. The order of the
 * lines is part of the check, and a line that appears twice is a state read at two points of the
 * script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/PlayScript.h"

namespace dh {
namespace {


// The solving input is the run 441111107 entered twice. Note2 is still inactive on the line after
// the full input and active a little later, which is how the list shows the delay; it goes
// inactive again once the note has been picked up.
TEST(RiddleScripts, ThePianoGivesOutItsNoteTwoSecondsAfterTheMelody) {
    // Starts at a value that differs from success, so a run that never sets the code fails the
    // check below.
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "Canvas/Buttons/PianoButton active=false",
        "Canvas/Buttons/PianoButton active=true",
        "Canvas/PianoPanel active=true",
        "Canvas/Controls active=false",
        "Canvas/Buttons/FlashLightButton active=false",
        "Canvas/PianoCloseButton active=true",
        "PianoScr.notes = 442",
        "PianoScr.notes = 441111107441111107",
        "World/Note2 active=false",
        "Canvas/PianoPanel active=true",
        "World/Note2 active=true",
        "Canvas/PianoPanel active=false",
        "Canvas/Controls active=true",
        "Canvas/Buttons/FlashLightButton active=true",
        "Canvas/Buttons/PianoButton active=false",
        "Canvas/PianoCloseButton active=false",
        "BoxCollider.enabled = false",
        "Canvas/Buttons/NoteButton active=true",
        "Canvas/NotePanel active=true",
        "World/Note2 active=false",
        "Player position=(1.5000, 0.9000, 1.5000)",
    };
    // The vectors are compared whole, so a missing, extra or moved line fails. Changing what a
    // script prints means changing its list too.
    EXPECT_EQ(test::PlayScript("riddle_piano.json", "riddle_piano.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// 4411 is a correct beginning of the melody, yet closing the panel empties it, so a later try
// starts from nothing. The collider reads true here, where the solved run ends with false.
TEST(RiddleScripts, ThePianoClosedUnsolvedKeepsItsPromptAndForgetsTheInput) {
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "PianoScr.notes = 4411",
        "Canvas/PianoPanel active=false",
        "Canvas/Controls active=true",
        "Canvas/Buttons/FlashLightButton active=true",
        "Canvas/Buttons/PianoButton active=true",
        "Canvas/PianoCloseButton active=false",
        "Canvas/EndPianoButton active=false",
        "PianoScr.notes = ",
        "Canvas/Buttons/PianoButton active=false",
        "World/Note2 active=false",
        "BoxCollider.enabled = true",
        "Player position=(0.0000, 0.9000, -0.5000)",
    };
    EXPECT_EQ(test::PlayScript("riddle_piano.json", "riddle_piano_close.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// The hand quaternions turn about z only: 0.7071 and 0.7071 are 90 degrees for the hour hand,
// -0.8660 and 0.5000 are -120 for the minute hand.
TEST(RiddleScripts, TheClockSetToTwentyPastEightSlidesThePaintingAndHandsTheViewBack) {
    int exitCode = -1;
    // CharacterMovment.Active = true comes with a disabled CharacterController, and false with an
    // enabled one, so true here means the player is held. The hold outlasts lookAtPaint: Active is
    // still true after that turns false, and LookArea returns last. The player's y and w are both
    // negative, which is the same turn as both positive, about 69.6 degrees; the camera then reads
    // about 71.6.
    const std::vector<std::string> expected = {
        "Canvas/Buttons/ClockButton active=false",
        "Canvas/Buttons/ClockButton active=true",
        "Canvas/ClockPanel active=true",
        "Canvas/Controls active=false",
        "Canvas/Buttons/FlashLightButton active=false",
        "Canvas/ClockEndButton active=true",
        "Canvas/ClockPanel active=true",
        "Canvas/ClockPanel/HourHand rotation=(0.0000, 0.0000, 0.7071, 0.7071)",
        "Canvas/ClockPanel/MinuteHand rotation=(0.0000, 0.0000, -0.8660, 0.5000)",
        "Canvas/ClockPanel active=false",
        "Canvas/Controls active=true",
        "Canvas/Buttons/ClockButton active=false",
        "Canvas/ClockEndButton active=false",
        "Canvas/LookArea active=false",
        "Player rotation=(0.0000, -0.5708, 0.0000, -0.8211)",
        "BoxCollider.enabled = false",
        "BoxCollider.enabled = true",
        "PaintScr.open = true",
        "ClockScr.lookAtPaint = true",
        "CharacterMovment.Active = true",
        "CharacterController.enabled = false",
        "Player/Camera rotation=(0.0000, 0.5850, 0.0000, 0.8110)",
        "World/Painting position=(4.4500, 1.6000, 5.7800)",
        "ClockScr.lookAtPaint = false",
        "CharacterMovment.Active = true",
        "Canvas/LookArea active=false",
        "CharacterMovment.Active = false",
        "CharacterController.enabled = true",
        "Canvas/LookArea active=true",
        "Player position=(0.9373, 0.9000, 5.8484)",
    };
    EXPECT_EQ(test::PlayScript("riddle_clock.json", "riddle_clock.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// The hour hand is left at 120 degrees (0.8660, 0.5000), 30 away from the 90 of the solved run,
// and closing does not turn it back.
TEST(RiddleScripts, TheClockClosedUnsolvedKeepsItsHands) {
    int exitCode = -1;
    // Component lines name a type and field but no object, so the two BoxCollider values can only
    // be told apart by reading the script.
    const std::vector<std::string> expected = {
        "Canvas/ClockPanel active=false",
        "Canvas/Controls active=true",
        "Canvas/Buttons/ClockButton active=true",
        "Canvas/Buttons/FlashLightButton active=true",
        "Canvas/ClockCloseButton active=false",
        "Canvas/ClockEndButton active=false",
        "BoxCollider.enabled = true",
        "Canvas/ClockPanel/HourHand rotation=(0.0000, 0.0000, 0.8660, 0.5000)",
        "Canvas/ClockPanel active=false",
        "Canvas/Buttons/ClockButton active=false",
        "BoxCollider.enabled = false",
    };
    EXPECT_EQ(test::PlayScript("riddle_clock.json", "riddle_clock_close.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace dh
