#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "app/console/Runner.h"
#include "engine/input/InputFeed.h"
#include "tests/app/ConsoleLines.h"
#include "tests/engine/DevScene.h"

namespace dh::test {

// Runs the console runner in-process with these arguments; the printed lines, and the exit code.
// The input feed is static, so it starts and ends empty.
inline std::vector<std::string> PlayScript(const std::vector<std::string>& arguments, int& exitCode) {
    InputFeed::Reset();
    std::ostringstream out, err;
    exitCode = RunProgram(arguments, out, err);
    InputFeed::Reset();
    std::vector<std::string> lines = SplitLines(out.str());
    if (!err.str().empty()) lines.push_back("stderr: " + err.str());
    return lines;
}

// Plays a fixture scene of scenes/dev with one of its scripts, as `darkhouse --headless
// --scene-file ... --script ...` would.
inline std::vector<std::string> PlayScript(const std::string& scene, const std::string& script, int& exitCode) {
    return PlayScript({"--headless", "--scene-file", DevFile(scene), "--script", DevFile(script)}, exitCode);
}

// The same for a scene of the game's catalogue, by index.
inline std::vector<std::string> PlayScript(int scene, const std::string& script, int& exitCode) {
    return PlayScript({"--headless", "--scene", std::to_string(scene), "--script", DevFile(script)}, exitCode);
}

}  // namespace dh::test
