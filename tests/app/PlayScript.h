#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "app/console/Runner.h"
#include "engine/input/InputFeed.h"

namespace dh::test {

// Plays a fixture scene of scenes/dev with one of its scripts through the console runner, as
// `darkhouse --headless --scene-file ... --script ...` would; the printed lines, and the exit code.
// The input feed is static, so it starts and ends empty.
inline std::vector<std::string> PlayScript(const std::string& scene, const std::string& script, int& exitCode) {
    InputFeed::Reset();
    const std::string dev = std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/dev/";
    std::ostringstream out, err;
    exitCode = RunProgram({"--headless", "--scene-file", dev + scene, "--script", dev + script}, out, err);
    InputFeed::Reset();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!err.str().empty()) lines.push_back("stderr: " + err.str());
    return lines;
}

}  // namespace dh::test
