/*
 * Runs the AdsManager component in the real engine against a scripted ad service, and checks what
 * it asks of that service, what it logs and what it does to the riddles. The service has to be
 * installed before the scene loads, because the controller configures it while starting. A test
 * then sets the service's state or raises an event, steps a frame, and reads the journal, the log
 * or the riddle. `ads` points at the service now in use and is replaced by FreshService, while the
 * engine and its log live on through all the cases of one test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/AdsManager.h"
#include "Scripts/GameScripts/Objects/PianoScr.h"
#include "Scripts/GameScripts/Objects/Puzzle/PuzzleScr.h"
#include "Scripts/GameScripts/Riddles/ClockScr.h"
#include "Scripts/GameScripts/Riddles/Scr15.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/AppKey.h"
#include "tests/engine/ScriptedAdService.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ComponentType.h"
#include "tests/engine/DevScene.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;
using test::CountLogLines;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The expected log line goes on after the identifier with two spaces and 53 letters A, 55
// characters in all.
const std::string kRewardTail = "  " + std::string(53, 'A');

json AdsObject() { return {{"name", "Ads"}, {"components", {{{"type", "AdsManager"}}}}}; }

// The game's own scene folder (its settings hold the application key) over a scratch data
// folder, with the scripted service in place before any scene starts.
class AdsManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartGameEngine();
        ads = &engine->System<AdSystem>()->Install<ScriptedAdService>();
    }

    // Leaves the current scene, whose controller lets go of the service it used, and puts a fresh
    // scripted service in place.
    void FreshService() {
        Load(json::array(), "blank");
        // `ads` has to follow the new service: the tests compare whole journals, and the old one
        // holds the calls of the case before.
        ads = &engine->System<AdSystem>()->Install<ScriptedAdService>();
    }
    // A scene of the given name holding only the controller, started.
    AdsManager& StartIn(const std::string& sceneName) {
        // The name decides what the controller does at its start: the tests use "menuScene" for
        // the menu and names such as "floor1" for a floor. The frame after the load lets the
        // components start.
        Load(json::array({AdsObject()}), sceneName);
        engine->Frame();
        return Get<AdsManager>("Ads");
    }
    // A riddle fixture of scenes/dev with the controller added, started.
    AdsManager& StartInRiddle(const std::string& file) {
        json doc = test::DevScene(file);
        doc["objects"].push_back(AdsObject());
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function must
        // return a reference.
        EXPECT_TRUE(engine->LoadJsonNow(doc, file)) << engine->LastLoadError();
        engine->Frames(2);
        return Get<AdsManager>("Ads");
    }
    // The player watches the requested video to its end, or closes it early.
    void Watch(AdsManager& manager, const std::string& id, bool toTheEnd) {
        // The video is marked as loaded first, because a request for an unloaded one shows
        // nothing. The frame after the request comes before the screen check, and the one after
        // the end or the close lets the controller answer before the caller looks.
        ads->SetLoaded(AdFormat::RewardedVideo, true);
        manager.ShowRewardedAd(id);
        engine->Frame();
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
        // checks still run.
        ASSERT_EQ(ads->OnScreen(), AdScreen::RewardedVideo);
        ASSERT_TRUE(toTheEnd ? ads->FinishVideo() : ads->CloseVideo());
        engine->Frame();
    }
    std::string Key() const { return engine->Setting("/AppKey"); }

    ScriptedAdService* ads = nullptr;
};

// The journal is compared as a whole, so a missing call, an extra one and a changed order each
// fail the test. A floor adds two hiding calls after Initialize; the menu adds none.
TEST_F(AdsManagerTest, StartConfiguresTheServiceInOrderAndOnAFloorHidesBanners) {
    std::vector<std::string> configuration = {
        "SetLogLevel verbose",
        "SetTesting off",
        "SetUseSafeArea on",
        "SetUserId 1",
        "SetCustomFilter user_age 18",
        "SetCustomFilter user_gender 1",
        "ResetCustomFilter user_gender",
        "SetExtraData testKey \"testValue\"",
        "ResetExtraData testKey",
        "SetBannerRotation -110 90",
        "SetSmartBanners on",
        "SetTabletBanners on",
        "SetBannerAnimation on",
        "SetLocationTracking off",
        "SetMuteVideosIfCallsMuted on",
        "SetChildDirectedTreatment off",
        "SetTriggerOnLoadedOnPrecache interstitial on",
        "DisableNetwork vungle interstitial|banner|rewarded video|mrec",
        "DisableNetwork yandex banner",
        "SetAutoCache interstitial|rewarded video on",
    };
    for (std::string scene : {"floor1", "menuScene"}) {
        SCOPED_TRACE(scene);
        FreshService();
        AdsManager& manager = StartIn(scene);
        std::vector<std::string> expected = configuration;
        // The journal shows the key masked while LastAppKey gives it in full. Both are checked, so
        // the service must get the real key although the record of the call does not spell it out.
        expected.push_back("Initialize " + MaskedAppKey(Key()) + " interstitial|banner|rewarded video");
        if (scene != "menuScene") {
            expected.push_back("HideBannerView");
            expected.push_back("Hide banner");
        }
        EXPECT_EQ(ads->Journal(), expected);
        EXPECT_EQ(ads->LastAppKey(), Key());
        EXPECT_EQ(ads->Events().rewardedVideoFinished.CountOf(&manager), 1u);
        // At the start the controller listens for rewarded videos but not yet for consent updates;
        // RequestConsentInfoUpdate comes later, on demand.
        EXPECT_EQ(ads->Events().consentInfoUpdated.CountOf(&manager), 0u);
        EXPECT_EQ(ads->GetConsentManager()->Storage(), ConsentStorage::SharedPreferences);
    }
    EXPECT_TRUE(IsValidAppKey(Key()));
    // The full key must not reach the log in either scene; the engine's log still holds the lines
    // of both.
    EXPECT_EQ(CountLogLines(*engine, Key()), 0);
}

TEST_F(AdsManagerTest, TheInitialisedEventLogsTheErrorsAndTheNetworksLeftAfterTheDisabledOnes) {
    // Set before the controller starts, because its disabling calls come at the start. One network
    // is disabled for both formats and another for banners alone, so of three networks
    // interstitials keep two and banners one.
    for (AdFormat f : kEveryAdFormat) ads->SetNetworks(f, {"house", "vungle", "yandex"});
    StartIn("floor1");
    ads->RaiseInitialized({"no network", "slow"});
    engine->Frame();
    const auto& log = engine->log.Lines();
    EXPECT_THAT(log, Contains("OnInitializationFinished errors: no network, slow"));
    EXPECT_THAT(log, Contains("User id: 1"));
    EXPECT_THAT(log, Contains("Interstitial networks: house, yandex"));
    EXPECT_THAT(log, Contains("Banner networks: house"));
}

TEST_F(AdsManagerTest, AFloorStartShowsOnlyAFullInterstitialThatIsReadyAndTheMenuNone) {
    // The first row is the one that shows. Each later row changes a single field of it (loaded,
    // precache, canShow or the scene), so a failure points to the rule that broke.
    struct Case {
        std::string scene;
        bool loaded, precache, canShow, shown;
    } cases[] = {
        {"floor1", true, false, true, true},    {"floor1", false, false, true, false},
        {"floor1", true, true, true, false},    {"floor1", true, false, false, false},
        {"menuScene", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene + " loaded=" + std::to_string(c.loaded) + " precache=" + std::to_string(c.precache) +
                     " canShow=" + std::to_string(c.canShow));
        FreshService();
        // The service's state has to be set before StartIn, since the interstitial is shown as
        // part of the controller's start.
        ads->SetLoaded(AdFormat::Interstitial, c.loaded, c.precache);
        ads->SetCanShow(AdFormat::Interstitial, c.canShow);
        StartIn(c.scene);
        EXPECT_EQ(ads->JournalOf("Show interstitial").size(), c.shown ? 1u : 0u);
        // Automatic caching is on, so nothing is fetched by hand.
        EXPECT_THAT(ads->JournalOf("Cache"), IsEmpty());
    }
}

TEST_F(AdsManagerTest, ShowRulesExcludePrecacheInterstitialsOnlyAndCacheByHandWithoutAutomaticCaching) {
    // With the same flags (loaded, precache, automatic caching) a rewarded video is shown and an
    // interstitial is not. A row that shows nothing expects a fetch only where automatic caching
    // is off.
    struct Case {
        std::string operation;
        AdFormat format;
        bool loaded, precache, autoCache;
        std::vector<std::string> journal;
    } cases[] = {
        {"ShowInterstitial", AdFormat::Interstitial, true, false, true, {"Show interstitial default"}},
        {"ShowInterstitial", AdFormat::Interstitial, true, true, true, {}},
        {"ShowInterstitial", AdFormat::Interstitial, true, true, false, {"Cache interstitial"}},
        {"ShowInterstitial", AdFormat::Interstitial, false, false, false, {"Cache interstitial"}},
        {"ShowInterstitialAd", AdFormat::Interstitial, true, false, true, {"Show interstitial default"}},
        {"ShowRewardedVideo", AdFormat::RewardedVideo, true, true, true, {"Show rewarded video default"}},
        {"ShowRewardedVideo", AdFormat::RewardedVideo, false, false, true, {}},
        {"ShowRewardedVideo", AdFormat::RewardedVideo, false, false, false, {"Cache rewarded video"}},
    };
    // The menu is used because a start there shows no interstitial of its own, so the rows begin
    // with a free screen.
    AdsManager& manager = StartIn("menuScene");
    const ComponentTypeInfo& type = *manager.Type();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation + " loaded=" + std::to_string(c.loaded) + " precache=" + std::to_string(c.precache) +
                     " autoCache=" + std::to_string(c.autoCache));
        ads->SetLoaded(c.format, c.loaded, c.precache);
        ads->SetAutoCache(Mask(c.format), c.autoCache);
        // Cleared after the setup calls, as switching automatic caching is itself a journal entry;
        // what is left comes from the operation alone.
        ads->ClearJournal();
        // The operation is looked up by its name in the component's type, so this also fails if
        // the name is no longer registered.
        type.FindOperation(c.operation)->invoke(manager, "");
        EXPECT_EQ(ads->Journal(), c.journal);
        // Takes down whatever this row put on screen so that the next row can show its own. Both
        // formats are closed without asking which was shown.
        ads->CloseVideo();
        ads->CloseInterstitial();
    }
}

// Each riddle fixture with the controller; `solved` reads the riddle's own state.
struct RiddleCase {
    std::string file;
    std::string id;
    // True once the riddle is solved. What it reads differs: a collider that has been switched off
    // for the piano and the puzzle, one that has been switched on for the clock, and a flag for
    // the fifteen game.
    std::function<bool(Scene&)> solved;
};
// OnlyTheLastIdentifierCountsAndOnlyAnExactOne takes entry 1 as the clock, so the order matters;
// add new riddles at the end.
const RiddleCase kRiddles[] = {
    {"riddle_piano.json", "piano", [](Scene& s) { return !s.FindFirst<PianoScr>(true)->pianoCol->enabled; }},
    {"riddle_clock.json", "clock", [](Scene& s) { return s.FindFirst<ClockScr>(true)->safePinCol->enabled; }},
    {"riddle_cells.json", "puzzle", [](Scene& s) { return !s.FindFirst<PuzzleScr>(true)->puzzleCol->enabled; }},
    {"riddle_fifteen.json", "game15", [](Scene& s) { return s.FindFirst<Scr15>(true)->open; }},
};

TEST_F(AdsManagerTest, AVideoWatchedToTheEndSolvesTheRiddleThatAskedOnceAndAClosedOneNothing) {
    for (const auto& riddle : kRiddles) {
        for (bool toTheEnd : {true, false}) {
            SCOPED_TRACE(riddle.id + (toTheEnd ? " watched" : " closed early"));
            // The log outlives the scene, so without this the lines of earlier cases could be
            // counted again.
            engine->log.Clear();
            AdsManager& manager = StartInRiddle(riddle.file);
            // Without this check a fixture that starts out solved would pass the watched case for
            // nothing.
            ASSERT_FALSE(riddle.solved(engine->CurrentScene()));
            Watch(manager, riddle.id, toTheEnd);
            // The same comparison serves both cases: solved after a full video, unsolved after an
            // early close.
            EXPECT_EQ(riddle.solved(engine->CurrentScene()), toTheEnd);
            EXPECT_EQ(CountLogLines(*engine, "AD SHOWN " + riddle.id + kRewardTail), toTheEnd ? 1 : 0);
            EXPECT_THAT(engine->Errors(), IsEmpty());
        }
    }
}

TEST_F(AdsManagerTest, OnlyTheLastIdentifierCountsAndOnlyAnExactOne) {
    // The clock's scene is used throughout, so a row is solved only if its last identifier is
    // exactly "clock". A capital letter, a trailing space or an empty string does not match.
    struct Case {
        std::vector<std::string> ids;  // requested in this order, the last one watched
        bool solved;
    } cases[] = {
        {{"piano", "clock"}, true},
        {{"clock", "piano"}, false},
        {{"clock", "game15"}, false},
        {{"Clock"}, false},
        {{"clock "}, false},
        {{""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids.back());
        engine->log.Clear();
        AdsManager& manager = StartInRiddle("riddle_clock.json");
        // The first request puts the video on screen; the later ones only change the identifier.
        for (std::size_t i = 0; i + 1 < c.ids.size(); ++i) {
            // Runs for all identifiers but the last, which Watch requests itself. With {"piano",
            // "clock"} it runs once, for "piano"; with a single identifier it does not run at all.
            ads->SetLoaded(AdFormat::RewardedVideo, true);
            manager.ShowRewardedAd(c.ids[i]);
        }
        Watch(manager, c.ids.back(), true);
        EXPECT_EQ(kRiddles[1].solved(engine->CurrentScene()), c.solved);
        EXPECT_EQ(manager._rewardId, c.ids.back());  // kept after use
        // The reward is logged once for an identifier that solves nothing too, so the log line
        // alone does not prove a solved riddle.
        EXPECT_EQ(CountLogLines(*engine, "AD SHOWN " + c.ids.back() + kRewardTail), 1);
    }
}

TEST_F(AdsManagerTest, InTheMenuEveryLoadedBannerGoesToTheTopAndOnAFloorNone) {
    for (auto [scene, shows] : {std::pair<std::string, std::size_t>{"menuScene", 3}, {"floor2", 0}}) {
        SCOPED_TRACE(scene);
        FreshService();
        StartIn(scene);
        for (int i = 0; i < 3; ++i) {
            ads->Load(AdFormat::Banner);
            engine->Frame();
        }
        // Two counts are needed: the first finds the banners shown at the top, the second those
        // shown anywhere. Equal numbers mean that none went to another edge.
        EXPECT_EQ(ads->JournalOf("Show banner top default").size(), shows);
        EXPECT_THAT(ads->JournalOf("Show banner"), ::testing::SizeIs(shows));
    }
}

// The menu's controller goes when the floor loads: the service keeps none of its handlers, and
// the floor's controller alone answers.
TEST_F(AdsManagerTest, NoHandlerOutlivesItsControllerAcrossASceneChange) {
    AdsManager& menu = StartIn("menuScene");
    // These two calls come before the count so that the consent handlers are on the service as
    // well as those from the start.
    menu.RequestConsentInfoUpdate();
    menu.LoadConsentForm();
    // Kept as a key for CountOf only. The controller is destroyed with its scene, so the pointer
    // must not be dereferenced after the next StartIn.
    const AdsManager* gone = &menu;
    // Makes the later count of zero meaningful: there were handlers to remove.
    ASSERT_GT(ads->Events().CountOf(gone), 20u);

    AdsManager& floor = StartIn("floor1");
    EXPECT_EQ(ads->Events().CountOf(gone), 0u);
    // StartIn keeps the service, unlike FreshService, so its journal still holds what the menu's
    // controller did when it went.
    EXPECT_THAT(ads->Journal(), Contains("Destroy banner"));

    engine->log.Clear();
    ads->RaiseInitialized();
    ads->Load(AdFormat::Banner);
    // The floor's controller has asked for no consent, so it should stay silent here; a handler
    // left from the menu would log an OnConsent line.
    ads->Post([](AdEvents& e) {
        e.consentInfoUpdated.Raise(Consent{});
        e.consentFormClosed.Raise(Consent{});
    });
    Watch(floor, "clock", true);
    EXPECT_EQ(CountLogLines(*engine, "AD SHOWN clock"), 1);
    // Exactly one line for one event: a second controller still listening would make it two.
    EXPECT_EQ(CountLogLines(*engine, "OnInitializationFinished"), 1);
    EXPECT_EQ(CountLogLines(*engine, "OnConsent"), 0);
    // Showing a loaded banner is what the menu's controller does, so a banner here would come from
    // a handler it left behind.
    EXPECT_THAT(ads->JournalOf("Show banner"), IsEmpty());
}

TEST_F(AdsManagerTest, AConsentFromTheFormIsHandedOverByTheNextInitialisationOnly) {
    AdsManager& manager = StartIn("floor1");
    // Asked for before any form has been loaded, so the controller logs that it is missing. The
    // same call after LoadConsentForm puts the form on screen.
    manager.ShowConsentForm();
    EXPECT_EQ(CountLogLines(*engine, "AdsManager: the consent form is missing"), 1);
    manager.LoadConsentForm();
    manager.ShowConsentForm();
    engine->Frame();
    ASSERT_TRUE(ads->FormOnScreen());
    ads->FormOnScreen()->Accept();
    engine->Frame();
    EXPECT_EQ(CountLogLines(*engine, "OnConsentFormClosed status: PERSONALIZED"), 1);
    // Closing the form only keeps the answer; the service hears of it from the Initialize below.
    EXPECT_THAT(ads->JournalOf("UpdateConsent"), IsEmpty());

    ads->ClearJournal();
    manager.Initialize();
    auto journal = ads->Journal();
    // Guards the index below: size() is unsigned, so size() - 2 would wrap round for a shorter
    // journal.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "UpdateConsent PERSONALIZED");
    EXPECT_THAT(journal.back(), HasSubstr("Initialize "));
}

TEST_F(AdsManagerTest, TheConsentInformationUpdateStoresTheConsentAndTheDiagnosticsReadIt) {
    AdsManager& manager = StartIn("floor1");
    manager.PrintIabString();
    manager.PrintCurrentConsent();
    manager.IsLoadedConsentForm();
    manager.ShouldShowForm();
    EXPECT_EQ(engine->log.TakeNew().back(), "ShouldShowForm: UNKNOWN");  // the three before have nothing to say

    manager.RequestConsentInfoUpdate();
    engine->Frame();
    // Drops the lines logged by the update itself, so the next TakeNew holds just the output of
    // the three calls that follow.
    engine->log.TakeNew();
    manager.SetCustomVendor();
    manager.PrintCurrentConsent();
    manager.GetConsentZone();
    // ElementsAre fixes the number of lines as well as their order: twelve, of which the first
    // eight describe the vendor.
    EXPECT_THAT(engine->log.TakeNew(),
                ElementsAre("Vendor name: Test Vendor", "Vendor bundle: com.darkhouse.testvendor",
                            "Vendor policy: https://darkhouse.example.com/testvendor/privacy", "Vendor purpose: 4",
                            "Vendor purpose: 7", "Vendor feature: 1", "Vendor feature: 2",
                            "Vendor legitimate interest purpose: 1", "Consent for the test vendor: false",
                            "Consent status: UNKNOWN", "Consent zone: GDPR", "ConsentZone: GDPR"));
    ads->ClearJournal();
    manager.Initialize();
    // A stored consent is handed over even when its status is UNKNOWN; what counts is that an
    // update delivered one.
    EXPECT_THAT(ads->Journal(), Contains("UpdateConsent UNKNOWN"));
}

TEST_F(AdsManagerTest, PlacementOperationsUseTheirEdgesAndViewPositions) {
    struct Case {
        std::string operation;
        std::string journal;
    } cases[] = {
        {"ShowBannerBottom", "Show banner bottom default"}, {"ShowBannerTop", "Show banner top default"},
        {"ShowBannerLeft", "Show banner left default"},     {"ShowBannerRight", "Show banner right default"},
        {"HideBanner", "Hide banner"},                      {"ShowBannerView", "ShowBannerView -1 -2 default"},
        {"HideBannerView", "HideBannerView"},               {"ShowMrecView", "ShowMrecView -2 -2 default"},
        {"HideMrecView", "HideMrecView"},
    };
    AdsManager& manager = StartIn("floor1");
    for (const auto& c : cases) {
        // A start on a floor hides banners, so the journal has to be emptied before the single
        // expected entry can be checked.
        ads->ClearJournal();
        manager.Type()->FindOperation(c.operation)->invoke(manager, "");
        EXPECT_THAT(ads->Journal(), ElementsAre(c.journal)) << c.operation;
    }
    manager.LogEvent();
    // Stops the test before the index below could run past an empty list.
    ASSERT_EQ(ads->ReportedEvents().size(), 1u);
    EXPECT_EQ(ads->ReportedEvents()[0].name, "test_event");
    EXPECT_EQ(ads->ReportedEvents()[0].params,
              (AdEventParams{{"test_key_1", 42}, {"test_key_2", std::string("test_value")}}));
}

}  // namespace
}  // namespace dh
