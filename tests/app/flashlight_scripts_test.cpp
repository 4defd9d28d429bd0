#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/PlayScript.h"

namespace dh {
namespace {

// The flashlight fixture played by its script, through the joystick, the buttons and the clock.
std::vector<std::string> Play(const std::string& script, int& exitCode) {
    return test::PlayScript("flashlight.json", script, exitCode);
}

TEST(FlashlightScripts, TheChargeRunsDownTheDarkDrainsHealthAndAPickedUpBatteryRelights) {
    int exitCode = -1;
    const std::vector<std::string> expected = {
        "Player/Camera/Flashlight active=true",
        "Text.text = X1",
        // The last frame of the first charge, and the spare inserted in the frame it runs out.
        "FlashlightScr.battTime = 0.010002177",
        "FlashlightScr.battaries = 1",
        "FlashlightScr.battTime = 120",
        "FlashlightScr.battaries = 0",
        "Player/Camera/Flashlight active=true",
        "HealthScr.noBat = false",
        "Text.text = X0",
        // Ten seconds switched off: the charge holds, health loses 50.
        "Player/Camera/Flashlight active=false",
        "FlashlightScr.battTime = 120",
        "HealthScr.health = 49.99912",
        "Player/Camera/Flashlight active=true",
        "HealthScr.noBat = false",
        // Just above and just below 25 seconds of charge.
        "Light.intensity = 2",
        "Light.intensity = 0.8",
        // Spent with no spare: dark, and two seconds take 10.
        "Player/Camera/Flashlight active=false",
        "HealthScr.noBat = true",
        "FlashlightScr.battTime = -0.011155104",
        "HealthScr.health = 94.99852",
        "HealthScr.health = 84.998215",
        // The pickup, its insertion in the next frame and the light in the frame after.
        "Canvas/Buttons/BatteryButton active=true",
        "World/Battery0 active=false",
        "Canvas/Buttons/BatteryButton active=false",
        "FlashlightScr.battaries = 1",
        "FlashlightScr.battaries = 0",
        "FlashlightScr.battTime = 120",
        "Player/Camera/Flashlight active=false",
        "Player/Camera/Flashlight active=true",
        "HealthScr.noBat = false",
        "Text.text = X0",
    };
    EXPECT_EQ(Play("flashlight.txt", exitCode), expected);
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace dh
