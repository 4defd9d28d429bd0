#pragma once
#include <ostream>
#include <string_view>

#include "engine/core/Engine.h"

namespace dh {

// The console commands that play the player's hands on the advertisement on screen:
//   ad finish               the rewarded video plays to its end (finished, then closed)
//   ad close                the rewarded video is closed before its end
//   ad interstitial close   the interstitial is closed with its close control
//   ad status               prints what the service shows and has loaded
// The service's events reach the game at the start of the next frame.
class AdCommands {
public:
    AdCommands(Engine& engine, std::ostream& out);

    // Runs the command when it is one of these; false for any other command.
    // Throws CommandError when it cannot be carried out.
    bool Run(std::string_view command, std::string_view rest);

private:
    Engine& engine_;
    std::ostream& out_;
};

}  // namespace dh
