/*
 * Drives the console's advertisement commands against a piano scene that also holds an AdsManager.
 * Each test steps time, opens a rewarded video or an interstitial through `call`, ends it by a
 * command, and then reads the log, the piano's trigger and `ad status` to see what followed. Some
 * commands are also given too early or with nothing on screen, and must answer with one exact
 * error line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/EngineFixture.h"
#include "tests/app/ConsoleLines.h"
#include "tests/engine/DevScene.h"

namespace dh {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The piano fixture with the ads controller, on the game's own offline service and settings.
class AdCommandsTest : public test::ConsoleFixture<test::EngineFixture> {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        Open();
    }
    // A new engine on the fixture, the old one (if any) shut down first.
    void Open() {
        // The console was built over the old engine, so it goes before that engine is replaced. On
        // the first call there is none, and the reset does nothing.
        console.reset();
        StartGameEngine();
        nlohmann::json doc = test::DevScene("riddle_piano.json");
        doc["objects"].push_back({{"name", "Ads"}, {"components", {{{"type", "AdsManager"}}}}});
        ASSERT_TRUE(engine->LoadJsonNow(doc, "riddle_piano.json")) << engine->LastLoadError();
        OpenConsole();
    }
};

// Compared for equality with whole log lines, so both the spacing and the run of 53 letters must
// match.
const std::string kRewardLine = "AD SHOWN piano  " + std::string(53, 'A');

TEST_F(AdCommandsTest, FinishWatchesTheVideoToItsEndAndCloseEndsItUnwatched) {
    for (auto [command, solved] : {std::pair<std::string, bool>{"ad finish", true}, {"ad close", false}}) {
        SCOPED_TRACE(command);
        // A fresh engine for each round, so that a piano solved by `ad finish` cannot affect the
        // `ad close` round.
        Open();
        // `log` prints what was written since it was last asked. Reading it here leaves only the
        // lines that follow the ending command for the checks below.
        Run({"seconds 3.5", "call AdsManager.ShowRewardedAd piano", "frames 1", "log"});
        EXPECT_THAT(Run({"ad status"}), ElementsAre(HasSubstr("ad screen=video(")));
        Run({command, "frames 1"});
        std::vector<std::string> lines = Run({"log", "get World/Piano/Trigger:BoxCollider.enabled", "ad status"});
        // A finished video gives the reward once and disables the piano's trigger collider; a
        // closed one gives no reward and leaves the collider enabled.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), kRewardLine), solved ? 1 : 0);
        EXPECT_THAT(lines, Contains(std::string("OnRewardedVideoClosed finished: ") + (solved ? "true" : "false")));
        EXPECT_THAT(lines, Contains(std::string("BoxCollider.enabled = ") + (solved ? "false" : "true")));
        EXPECT_THAT(lines.back(), HasSubstr("ad screen=none"));
    }
}

TEST_F(AdCommandsTest, TheInterstitialClosesOnceItsCloseControlShows) {
    // One frame after opening, the close command is refused, and the interstitial stays up for the
    // second attempt three seconds later.
    EXPECT_THAT(Run({"seconds 3.5", "call AdsManager.ShowInterstitialAd", "frames 1", "ad interstitial close"}),
                ElementsAre("error: the interstitial's close control is not shown yet"));
    EXPECT_THAT(Run({"seconds 3", "ad interstitial close", "frames 1", "log"}),
                AllOf(Contains("OnInterstitialClosed"), Not(Contains(StartsWith("error")))));
}

// The hands meet a full-screen advertisement as a player does: their fingers would land on it, so
// they refuse, until `closead` has waited for its close control and tapped it.
TEST_F(AdCommandsTest, TheHandsCloseAFullScreenAdvertisementBeforeTheyPlayOn) {
    Run({"seconds 3.5", "call AdsManager.ShowInterstitialAd", "frames 1"});
    EXPECT_THAT(Run({"lookat World/Piano"}),
                ElementsAre("error: lookat World/Piano: a full-screen advertisement covers the game (closead closes it)"));
    // The argument limits the wait in seconds. One second is too short for the control to appear,
    // so the advertisement is still open afterwards.
    EXPECT_THAT(Run({"closead 1"}), ElementsAre("error: closead: no close control on the advertisement after 1.00 s"));
    const long before = engine->time.frameCount;
    std::vector<std::string> lines = Run({"closead", "log", "ad status"});
    EXPECT_THAT(lines, AllOf(Contains("OnInterstitialClosed"), Not(Contains(StartsWith("error")))));
    EXPECT_THAT(lines.back(), HasSubstr("ad screen=none"));
    // 3 * 60 = 180 frames are three seconds at sixty frames a second. The failed `closead 1` has
    // already used part of the wait, so fewer must remain.
    EXPECT_LT(engine->time.frameCount - before, 3 * 60) << "closed once the control showed, 3 s after it opened";
    EXPECT_THAT(Run({"closead"}), ::testing::IsEmpty()) << "nothing on screen, nothing to close";
}

TEST_F(AdCommandsTest, CommandsWithNothingOnScreenOrOutOfShapeFail) {
    struct Case {
        std::string command, error;
    } cases[] = {
        {"ad finish", "error: no rewarded video is on screen"},
        {"ad close", "error: no rewarded video is on screen"},
        {"ad interstitial close", "error: no interstitial is on screen"},
        {"ad", "error: usage: ad finish | ad close | ad interstitial close | ad status"},
        {"ad finish now", "error: usage: ad finish | ad close | ad interstitial close | ad status"},
    };
    // A surplus word, as in `ad finish now`, is a usage error and does not run the shorter
    // command.
    for (const auto& c : cases) EXPECT_THAT(Run({c.command}), ElementsAre(c.error)) << c.command;
}

}  // namespace
}  // namespace dh
