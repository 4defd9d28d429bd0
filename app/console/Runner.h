#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/console/CommandLine.h"

namespace dh {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a command or the start-up scene failed
constexpr int kExitUsage = 2;   // bad arguments, or a mode this build does not offer

class Console;

// One headless session: builds the engine, loads the start scene and runs every command in
// order. Results go to `out`; the result is the exit code.
int RunHeadless(const CommandLine& options, std::ostream& out);

// What both the headless run and the window take from the options: the engine's settings (an
// empty data directory is left for the mode to choose), and the start scene, --scene-file else
// --scene, whose load failure and component errors are printed. False when it did not load.
EngineConfig EngineConfigOf(const CommandLine& options);
bool LoadStartScene(Engine& engine, Console& console, const CommandLine& options);

// Writes the current picture for the `screenshot FILE` command: an empty result, or the error.
using ScreenshotTaker = std::function<std::string(const std::string& file)>;
// Runs the -e commands and scripts in order until one asks to quit (or, with `stopAtError`, until
// one fails); `screenshot` lines go to the taker, and without one (a headless run) they fail;
// `include FILE` runs another script, its path relative to the including script's folder.
// False when any command failed.
bool RunCommands(Console& console, const std::vector<CommandSource>& commands, const ScreenshotTaker& screenshot,
                 bool stopAtError);

// The game's window, for a program that has one: it gets the parsed options and returns the
// exit code.
using WindowRunner = std::function<int(const CommandLine& options, std::ostream& out, std::ostream& err)>;

// The whole program: the arguments after the program name, usage and mode messages to `err`.
// Without --headless it opens the window through `window`; a program without one says how to
// run headless instead.
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const WindowRunner& window = {});

}  // namespace dh
