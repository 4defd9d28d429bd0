/*
 * Turns an `ad` console line into calls on the advertising service: Run answers false to any other
 * command, and a request the service refuses leaves as a CommandError with the reason in words.
 */
#include "app/console/AdCommands.h"

#include <string>
#include <vector>

#include "app/console/CommandText.h"
#include "app/console/Console.h"
#include "engine/ads/AdSystem.h"

namespace dh {

namespace {

using commandtext::Words;

const char* kUsage = "usage: ad finish | ad close | ad interstitial close | ad status";

}  // namespace

AdCommands::AdCommands(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

bool AdCommands::Run(std::string_view command, std::string_view rest) {
    if (command != "ad") return false;
    auto* system = engine_.System<AdSystem>();
    if (!system) throw CommandError("the engine has no advertising service");
    AdService& ads = system->Service();
    std::vector<std::string_view> words = Words(rest);
    std::string sub = words.empty() ? "" : std::string(words[0]);
    // The word count is part of each match, so `ad finish now` ends at the usage text instead of
    // finishing the video and dropping the extra word.
    if (words.size() == 1 && sub == "finish") {
        if (!ads.FinishVideo()) throw CommandError("no rewarded video is on screen");
    } else if (words.size() == 1 && sub == "close") {
        if (!ads.CloseVideo()) throw CommandError("no rewarded video is on screen");
    } else if (words.size() == 2 && sub == "interstitial" && words[1] == "close") {
        // Tested before closing so that the two refusals read differently: no interstitial at all,
        // or one whose close control has yet to appear.
        if (ads.OnScreen() != AdScreen::Interstitial) throw CommandError("no interstitial is on screen");
        if (!ads.CloseInterstitial()) throw CommandError("the interstitial's close control is not shown yet");
    } else if (words.size() == 1 && sub == "status") {
        out_ << ads.Status() << '\n';
    } else {
        throw CommandError(kUsage);
    }
    return true;
}

}  // namespace dh
