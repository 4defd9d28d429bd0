#pragma once
#include <ostream>

#include "app/console/CommandLine.h"

namespace dh {

// The program without --headless: opens the window on the start scene, runs the commands (with
// `screenshot FILE` available), then plays in real time, or renders --frames frames and writes
// --screenshot. Returns the exit code.
int RunWindow(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace dh
