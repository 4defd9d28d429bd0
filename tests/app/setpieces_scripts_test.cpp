/*
 * Plays scripts on small fixture scenes and compares what they print with a fixed list of lines.
 * PlayScript takes a scene file and a script file, returns the printed lines and stores the run's
 * exit code. The expected lists are therefore a trace of object states in time order, and a change
 * in timing, movement or number format shows up as a different line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/app/PlayScript.h"

namespace dh {
namespace {


TEST(SetPieceScripts, TheFallingPaintingDropsWhenThePlayerWalksIntoItsVolume) {
    // PlayScript fills this in. Starting from -1 keeps the later comparison with 0 from passing by
    // default.
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "World/FallingPainting position=(-3.0000, 2.0000, 9.8500)",
        "Player position=(-3.0000, 0.9000, 8.2500)",
        "World/FallingPainting position=(-3.0000, 1.7000, 9.8500)",
        "World/FallingPainting position=(-3.0000, 0.6000, 9.8500)",
        "World/FallingPainting rotation=(0.0000, -0.8910, -0.4540, 0.0000)",
    };
    EXPECT_EQ(test::PlayScript("setpieces_paintings.json", "setpieces_falling_painting.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// Each fragment hides itself and its button when taken. With two parts held the paint button
// appears, and using it sets full and returns the count to 0. The Doctor is then active with his
// agent still disabled, and the camera is turned about 12 degrees from straight ahead. Both
// readings of his position are (3, 0, 13), so he stands still until the agent is enabled.
TEST(SetPieceScripts, TwoFragmentsCompleteTheTornPaintingAndReleaseTheDoctorWhoWalksSixAndAHalfSecondsLater) {
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "Canvas/Buttons/PartButton1 active=true",
        "World/Part1 active=false",
        "Canvas/Buttons/PartButton1 active=false",
        "World/Part2 active=false",
        "Canvas/Buttons/PartButton2 active=false",
        "PaintsPartsScr.parts = 2",
        "Canvas/Buttons/PaintButton active=true",
        "PaintTriggerScr1.full = true",
        "PaintsPartsScr.parts = 0",
        "World/Doctor active=true",
        "NavMeshAgent.enabled = false",
        "Player/Camera rotation=(0.0872, -0.0551, 0.0048, 0.9947)",
        "World/Doctor position=(3.0000, 0.0000, 13.0000)",
        "DoorScr.open = false",
        "DoorScr.open = true",
        "DoorScr.close = false",
        "Player/Camera rotation=(0.0000, 0.0000, 0.0000, 1.0000)",
        "World/Doctor position=(3.0000, 0.0000, 13.0000)",
        "NavMeshAgent.enabled = false",
        "NavMeshAgent.enabled = true",
    };
    // Not const, because the last line is taken off and judged separately.
    std::vector<std::string> lines = test::PlayScript("setpieces_paintings.json", "setpieces_torn_painting.txt", exitCode);
    EXPECT_EQ(exitCode, 0);
    // The last line is where the Doctor's agent has taken him after a second of walking: its
    // exact value is the navigation's business, that he has left his room toward the player is ours.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    // This must be a copy, since pop_back destroys the element and a reference to it would dangle.
    // The size assertion above also guarantees that there is a last line to take.
    const std::string walked = lines.back();
    lines.pop_back();
    EXPECT_EQ(lines, expected);
    float x = 0, y = 0, z = 0;
    // The result is 3 only if all three numbers were read. The assertion has to stop the test
    // here, because z starts at 0 and would pass the comparison below on a line that was never
    // parsed.
    ASSERT_EQ(std::sscanf(walked.c_str(), "World/Doctor position=(%f, %f, %f)", &x, &y, &z), 3) << walked;
    // He starts at z 13, so he must have come below 12.
    EXPECT_LT(z, 13 - 1.0f) << walked;
}

// The shelf is still closed when the book has arrived, and opens later. The book then travels with
// the shelf as its child: its offset is 0.2 in y and -0.195 in z both before and after the shelf
// slides to (12.3117, 1, -18.2934).
TEST(SetPieceScripts, TheBookPlacedInTheShelfOpensItTwoSecondsAfterItArrives) {
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "Canvas/Buttons/BookButton active=false",
        "Canvas/Buttons/BookButton active=true",
        "World/BookOnTable active=false",
        "Canvas/Buttons/BookButton active=false",
        "SaveScr.haveBook = true",
        "BookShelfScr.haveBook = true",
        "Canvas/Buttons/ShelfButton active=true",
        "Canvas/Buttons/ShelfButton active=false",
        "World/Shelf/Book active=true",
        "World/Shelf/Book position=(13.0000, 1.2000, -18.9950)",
        "BookShelfScr.open = false",
        "World/Shelf position=(13.0000, 1.0000, -18.8000)",
        "BookShelfScr.open = true",
        "World/Shelf position=(12.3117, 1.0000, -18.2934)",
        "World/Shelf/Book position=(12.3117, 1.2000, -18.4884)",
    };
    EXPECT_EQ(test::PlayScript("setpieces_bookshelf.json", "setpieces_bookshelf.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// The two door rotations are about 41 and 57 degrees around y. At the first, once is still false;
// at the second it is true and the screamer is active. The threshold must therefore lie between
// them.
TEST(SetPieceScripts, TheScreamerScreamsOnceAsItsDoorSwingsPastTheThresholdAndIsGoneFiveSecondsLater) {
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "Canvas/Buttons/DoorButton active=true",
        "World/ScreamDoor/DoorPivot rotation=(0.0000, -0.3511, 0.0000, 0.9363)",
        "DoorScreamerScr.once = false",
        "World/ScreamDoor/DoorPivot rotation=(0.0000, -0.4806, 0.0000, 0.8769)",
        "DoorScreamerScr.once = true",
        "World/Screamer active=true",
        "World/Screamer active=false",
    };
    EXPECT_EQ(test::PlayScript("setpieces_scares.json", "setpieces_screamer.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// The readings come in pairs, and in every pair the spirit's state is the opposite of the lamp's.
// The list fixes the order on, on, off, on, off, so the flicker has to take the same course on
// every run.
TEST(SetPieceScripts, TheSpiritShowsExactlyWhileTheFlickeringLampIsOff) {
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "Light.enabled = true",
        "World/Spirit active=false",
        "Light.enabled = true",
        "World/Spirit active=false",
        "Light.enabled = false",
        "World/Spirit active=true",
        "Light.enabled = true",
        "World/Spirit active=false",
        "Light.enabled = false",
        "World/Spirit active=true",
    };
    EXPECT_EQ(test::PlayScript("setpieces_scares.json", "setpieces_flicker.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

// During the hold CharacterMovment.Active is true, the controller is disabled and the look area is
// hidden. The player stays at z 3.2083 while the view swings from about 90 to about 42 degrees off
// straight ahead. When the girl goes, all of this is reversed and the player can walk on to z
// 5.75. The second girl appears without a hold: the controller stays enabled.
TEST(SetPieceScripts, TheForcedLookHoldsTheViewUntilTheGirlReachesTheEndOfHerRun) {
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "Canvas/LookArea active=true",
        "World/GirlRun active=false",
        "World/Girl active=true",
        "LookAtGirlScr.active = true",
        "CharacterMovment.Active = true",
        "CharacterController.enabled = false",
        "Canvas/LookArea active=false",
        "Player position=(0.0000, 0.9000, 3.2083)",
        "Player/Camera rotation=(0.1766, -0.6638, 0.1657, 0.7076)",
        "Player position=(0.0000, 0.9000, 3.2083)",
        "Player/Camera rotation=(0.1503, -0.3243, 0.0523, 0.9325)",
        "World/Girl active=false",
        "LookAtGirlScr.active = false",
        "CharacterMovment.Active = false",
        "CharacterController.enabled = true",
        "Canvas/LookArea active=true",
        "Player/Camera rotation=(0.0000, 0.0000, 0.0000, 1.0000)",
        "Player position=(0.0000, 0.9000, 5.7500)",
        "World/FlyBy active=false",
        "World/Girl2 active=true",
        "CharacterMovment.Active = false",
        "CharacterController.enabled = true",
        "World/Girl2 active=false",
        "World/Girl2 position=(5.7500, 0.0000, 19.0000)",
    };
    EXPECT_EQ(test::PlayScript("setpieces_girls.json", "setpieces_forced_look.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace dh
