#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "app/console/CommandLine.h"

namespace dh {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a command or the start-up scene failed
constexpr int kExitUsage = 2;   // bad arguments, or a mode this build does not offer

// One headless session: builds the engine, loads the start scene and runs every command in
// order. Results go to `out`; the result is the exit code.
int RunHeadless(const CommandLine& options, std::ostream& out);

// The whole program: the arguments after the program name, usage and mode messages to `err`.
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dh
