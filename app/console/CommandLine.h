#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace dh {

// Where a console command comes from: one `-e` command, or a script file of them.
struct CommandSource {
    enum class Kind { Command, ScriptFile };
    Kind kind = Kind::Command;
    std::string text;  // the command, or the script's path
};

// What the runner was asked to do. A scene file, when given, replaces the scene index.
struct CommandLine {
    bool help = false;
    bool listTypes = false;
    std::string checkScene;  // --check-scene: a scene file, or "all"
    bool headless = false;
    int sceneIndex = 0;
    std::string sceneFile;
    std::string sceneDir = EngineConfig{}.sceneDir;
    std::string dataDir;  // empty: headless, a fresh temporary directory; the window, the player's own
    uint32_t seed = 0;
    double frameDelta = 1.0 / 60.0;
    std::vector<CommandSource> commands;  // -e and --script, in the order given
    bool stopAtError = false;             // end the commands at the first that fails
    // Window mode only: render `frames` frames (after the commands), write the last one as a
    // PNG to `screenshot` and exit. `frames` alone runs that many frames and exits.
    std::string screenshot;
    int frames = 0;
};

// An argument the runner does not understand; the message says which and why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Options take their value as the next argument or after '='.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace dh
