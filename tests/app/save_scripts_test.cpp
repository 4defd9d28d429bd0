// The runner on the game's floors: values changed, saved from the pause panel, the saved floor
// reloaded, and the values read back after the restore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/PlayScript.h"

namespace dh {
namespace {

// The lines from the save on, past the advertising service's start-up report.
std::vector<std::string> FromTheSave(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with("save lvl") || lines[i].starts_with("DoorScr")) return {lines.begin() + i, lines.end()};
    return lines;
}

TEST(SaveScripts, EachFloorComesBackAsItWasSaved) {
    struct Case {
        int scene;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {1,
         {"save lvl 1", "SAVE", "Pause", "Closed", "Lvl1 Loaded", "AdsManager: initialising the advertising service",
          "scene 1 floor1", "DoorScr.open = true", "BookShelfScr.open = true", "BoxCollider.enabled = false",
          "PaintTriggerScr1.full = true", "FlashlightScr.battaries = 4",
          // The light is on and has burnt for the one frame since the restore.
          "FlashlightScr.battTime = 61.483334"}},
        {2,
         {"save lvl 2", "SAVE", "Pause", "Closed", "Lvl2 Loaded", "AdsManager: initialising the advertising service",
          "scene 2 floor2", "DoorScr.open = true", "BoxCollider.enabled = false", "DoorScreamerScr.once = true",
          "FlashlightScr.battaries = 2"}},
        {3,
         {"DoorScr.close = true", "save lvl 3", "SAVE", "Pause", "Closed", "Lvl3 Loaded",
          "AdsManager: initialising the advertising service", "scene 3 floor3", "DoorScr.close = false",
          "BoxCollider.enabled = false", "SaveScr.lastDoorOpened = true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("floor " + std::to_string(c.scene));
        int exitCode = -1;
        EXPECT_EQ(FromTheSave(test::PlayScript(c.scene, "save_floor" + std::to_string(c.scene) + ".txt", exitCode)),
                  c.expected);
        EXPECT_EQ(exitCode, 0);
    }
}

}  // namespace
}  // namespace dh
