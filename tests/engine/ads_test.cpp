/*
 * Drives an advertisement service installed in the engine's AdSystem and checks the order of the
 * events it raises. Subscribed recorders turn the events into lines of text in one shared list,
 * the same list the probe component writes its updates to, so the order of game code and events
 * can be compared. A test sets options, calls Initialize, lets simulated seconds pass and then
 * reads both the service's state and the list. Events are queued and need a frame to arrive, so an
 * assertion on the list has to come after one. Tests that loop over cases install a new service
 * for each case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/LocalAdService.h"
#include "tests/engine/ScriptedAdService.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {
namespace {

using test::Events;
using test::Record;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 48 lowercase hexadecimal digits, the form that OnlyAWellFormedKeyInitialises pins down.
const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Records its updates; on the update numbered `showAt` it asks for an interstitial. When `listen`
// is set it subscribes to the shown event in Start and never unsubscribes.
class TestAdProbe : public Component {
public:
    // Updates are counted from 1, so -1 matches no update and the probe shows nothing unless a
    // scene sets the field.
    int showAt = -1;
    bool listen = false;
    int updates = 0;
    void Start() override {
        // Passing this as the owner ties the subscription to the component's life, which is what
        // lets the service skip it once the component is gone.
        if (listen) Ads::Service().Events().interstitialShown.Subscribe(this, "probe", [] { Record("probe heard"); });
    }
    void Update() override {
        // Counted before the comparison, so showAt 2 means the second update, and its line is
        // recorded before the request is made.
        ++updates;
        Record("update " + std::to_string(updates));
        if (updates == showAt) Ads::Service().Show(ShowStyle::Interstitial, "default");
    }
};
// Registering the type lets scene JSON create the probe by name and set the two listed fields;
// updates is left out and stays at its initial value on load.
const ComponentType<TestAdProbe> testAdProbeType{
    "TestAdProbe", {Field("showAt", &TestAdProbe::showAt), Field("listen", &TestAdProbe::listen)}};

const char* Bool(bool b) { return b ? "true" : "false"; }

// Writes every event the tests look at into the event list.
void RecordEvents(AdEvents& e) {
    // The recorders pass nullptr as owner, so they belong to no component and go on recording
    // after a scene is left. Only the number of errors is written, which is enough to tell an
    // accepted key from a refused one.
    e.initialized.Subscribe(nullptr, "test", [](const std::vector<std::string>& errors) {
        Record("initialized errors=" + std::to_string(errors.size()));
    });
    // The flag is part of the text because one load can raise this event twice, first for the
    // precache advertisement and then for the full one.
    e.interstitialLoaded.Subscribe(nullptr, "test",
                                   [](bool p) { Record(std::string("interstitial loaded precache=") + Bool(p)); });
    e.interstitialShown.Subscribe(nullptr, "test", [] { Record("interstitial shown"); });
    e.interstitialClosed.Subscribe(nullptr, "test", [] { Record("interstitial closed"); });
    e.interstitialShowFailed.Subscribe(nullptr, "test", [] { Record("interstitial show failed"); });
    e.interstitialExpired.Subscribe(nullptr, "test", [] { Record("interstitial expired"); });
    e.rewardedVideoLoaded.Subscribe(nullptr, "test",
                                    [](bool p) { Record(std::string("video loaded precache=") + Bool(p)); });
    e.rewardedVideoShown.Subscribe(nullptr, "test", [] { Record("video shown"); });
    e.rewardedVideoShowFailed.Subscribe(nullptr, "test", [] { Record("video show failed"); });
    // Both arguments are dropped, so the list tells that the video finished but not what it paid
    // out.
    e.rewardedVideoFinished.Subscribe(nullptr, "test", [](double, const std::string&) { Record("video finished"); });
    e.rewardedVideoClosed.Subscribe(nullptr, "test",
                                    [](bool f) { Record(std::string("video closed finished=") + Bool(f)); });
    e.bannerLoaded.Subscribe(nullptr, "test", [](int, bool p) { Record(std::string("banner loaded precache=") + Bool(p)); });
    e.bannerShown.Subscribe(nullptr, "test", [] { Record("banner shown"); });
    // Status comes before zone, as in "consent updated UNKNOWN GDPR".
    e.consentInfoUpdated.Subscribe(nullptr, "test", [](const Consent& c) {
        Record(std::string("consent updated ") + ToString(c.status) + " " + ToString(c.zone));
    });
    e.consentInfoUpdateFailed.Subscribe(nullptr, "test",
                                        [](const ConsentError& err) { Record("consent failed " + std::to_string(err.code)); });
    e.consentFormLoaded.Subscribe(nullptr, "test", [] { Record("form loaded"); });
    e.consentFormOpened.Subscribe(nullptr, "test", [] { Record("form opened"); });
    e.consentFormFailed.Subscribe(nullptr, "test",
                                  [](const ConsentError& err) { Record("form failed " + std::to_string(err.code)); });
    e.consentFormClosed.Subscribe(nullptr, "test",
                                  [](const Consent& c) { Record(std::string("form closed ") + ToString(c.status)); });
}

// Gives each test a started engine with a scene loaded but no recorded service; a test picks the
// service by calling Local or Scripted.
class AdServiceTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
        Load();
    }
    LocalAdService& Local() {
        // Install starts over with a service that has no key and no loads, which the looping tests
        // rely on. Its events are new too, so the recorders have to be subscribed again on every
        // call.
        auto& s = engine->System<AdSystem>()->Install<LocalAdService>();
        RecordEvents(s.Events());
        return s;
    }
    ScriptedAdService& Scripted() {
        auto& s = engine->System<AdSystem>()->Install<ScriptedAdService>();
        RecordEvents(s.Events());
        return s;
    }
    // Seconds of frames; the events they raise have been delivered by the end.
    void Wait(double seconds) {
        // An event raised in the last of these frames is still queued when Seconds returns. The
        // additional frame delivers it, so a wait runs one frame longer than its number says.
        engine->Seconds(seconds);
        engine->Frame();
    }
    std::vector<std::string> TakeEvents() {
        // Copied before the clear, since Events() refers to the shared list itself.
        auto e = Events();
        Events().clear();
        return e;
    }
};

// Queued events are delivered at the start of a frame, before the updates.
TEST_F(AdServiceTest, EventsArriveBetweenFramesNeverInsideAnUpdate) {
    ScriptedAdService& ads = Scripted();
    Load(nlohmann::json::parse(R"([{"name": "Probe", "components": [{"type": "TestAdProbe", "showAt": 2}]}])"));
    ads.Initialize(kKey, Mask(AdFormat::Interstitial));
    ads.Load(AdFormat::Interstitial);
    // Checked before a frame has run: Initialize and Load have returned, yet the list is still
    // empty.
    EXPECT_THAT(Events(), IsEmpty());  // queued, not raised
    engine->Frames(3);
    // The load event arrives ahead of update 1. The show requested inside update 2 is not heard
    // within that update or frame but at the start of the third, ahead of update 3.
    EXPECT_THAT(Events(), ElementsAre("interstitial loaded precache=false", "update 1", "update 2",
                                      "interstitial shown", "update 3"));
}

// The owner given to Subscribe decides this; the probe itself does no cleanup.
TEST_F(AdServiceTest, AComponentThatIsGoneIsNeverCalledEvenIfItStaysSubscribed) {
    ScriptedAdService& ads = Scripted();
    Load(nlohmann::json::parse(R"([{"name": "Probe", "components": [{"type": "TestAdProbe", "listen": true}]}])"));
    engine->Frame();
    ASSERT_EQ(ads.Events().interstitialShown.Count(), 2u);  // the probe and the recorder
    Load();  // the probe's scene is left
    // Post queues the raise in the way a service's own events are queued, so it takes effect in
    // the next frame, when the probe no longer exists.
    ads.Post([](AdEvents& e) { e.interstitialShown.Raise(); });
    engine->Frame();
    EXPECT_THAT(Events(), ElementsAre("update 1", "interstitial shown"));
    // Looked at after the raise, so the test does not fix whether the dead subscription is dropped
    // on leaving the scene or on raising the event.
    EXPECT_EQ(ads.Events().interstitialShown.Count(), 1u);
}

// The refused keys are an empty one, one of 47 digits, one of 49, one with capitals and one
// containing a g, so length, case and alphabet are tested apart.
TEST_F(AdServiceTest, OnlyAWellFormedKeyInitialises) {
    struct Case {
        std::string key;
        bool accepted;
    } cases[] = {{kKey, true},
                 {"", false},
                 {kKey.substr(1), false},
                 {kKey + "0", false},
                 {"0123456789ABCDEF0123456789abcdef0123456789abcdef", false},
                 {"0123456789abcdeg0123456789abcdef0123456789abcdef", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Events().clear();
        LocalAdService& ads = Local();
        ads.Initialize(c.key, AdFormat::Interstitial | AdFormat::Banner);
        // A full load takes about three seconds, so after four a format that is not loaded was
        // refused rather than still on its way.
        Wait(4);
        EXPECT_EQ(ads.IsInitialized(AdFormat::Banner), c.accepted);
        EXPECT_EQ(ads.IsLoaded(AdFormat::Interstitial), c.accepted);
        // The initialized event comes in both outcomes and carries the error count. An accepted
        // key adds load events behind it, so only the first line is compared.
        EXPECT_EQ(Events().front(), c.accepted ? "initialized errors=0" : "initialized errors=1");
    }
}

// The precache advertisement is ready after about one second and the full one after about three;
// the waits of 0.9, 0.2 and 2 seconds fall on either side of those moments.
TEST_F(AdServiceTest, ALoadPassesThroughAPrecacheAdvertisementWhoseEventIsOptional) {
    for (bool precacheEvents : {true, false}) {
        SCOPED_TRACE(precacheEvents);
        Events().clear();
        LocalAdService& ads = Local();
        // Has to precede Initialize, which starts the first load by itself while automatic caching
        // is on.
        ads.SetTriggerOnLoadedOnPrecache(Mask(AdFormat::Interstitial), precacheEvents);
        ads.Initialize(kKey, Mask(AdFormat::Interstitial));
        Wait(0.9);
        EXPECT_FALSE(ads.IsLoaded(AdFormat::Interstitial));
        Wait(0.2);
        // Holds in both passes: the option silences the event, not the precache advertisement,
        // which counts as loaded either way.
        EXPECT_TRUE(ads.IsLoaded(AdFormat::Interstitial));
        EXPECT_TRUE(ads.IsPrecache(AdFormat::Interstitial));
        Wait(2);
        EXPECT_FALSE(ads.IsPrecache(AdFormat::Interstitial));
        std::vector<std::string> expected = {"initialized errors=0"};
        if (precacheEvents) expected.push_back("interstitial loaded precache=true");
        expected.push_back("interstitial loaded precache=false");
        EXPECT_EQ(Events(), expected);
    }
}

TEST_F(AdServiceTest, WithoutAutomaticCachingNothingLoadsUntilAsked) {
    LocalAdService& ads = Local();
    ads.SetAutoCache(Mask(AdFormat::Interstitial), false);
    ads.Initialize(kKey, Mask(AdFormat::Interstitial));
    // Longer than a full load, so an unloaded interstitial shows that none was started.
    Wait(5);
    EXPECT_FALSE(ads.IsLoaded(AdFormat::Interstitial));
    ads.Cache(Mask(AdFormat::Interstitial));
    // Just over the three seconds of a full load, counted from Cache and not from Initialize, so
    // the precache stage is over as well.
    Wait(3.1);
    EXPECT_TRUE(ads.IsLoaded(AdFormat::Interstitial));
    EXPECT_FALSE(ads.IsPrecache(AdFormat::Interstitial));
}

// Showing uses up the loaded advertisement, and loading its successor begins at the close.
TEST_F(AdServiceTest, TheInterstitialClosesOnlyOnceItsCloseControlShowsThenTheNextOneLoads) {
    LocalAdService& ads = Local();
    ads.Initialize(kKey, AdFormat::Interstitial | AdFormat::RewardedVideo);
    Wait(3.1);
    TakeEvents();
    ASSERT_TRUE(ads.Show(ShowStyle::Interstitial, "default"));
    EXPECT_FALSE(ads.IsLoaded(AdFormat::Interstitial));
    // One full-screen advertisement at a time.
    EXPECT_FALSE(ads.CanShow(AdFormat::RewardedVideo, "default"));
    // Asking with CanShow leaves no trace, but a refused Show raises a show failed event, which is
    // the second entry in the list below.
    EXPECT_FALSE(ads.Show(ShowStyle::RewardedVideo, "default"));
    // The close control appears between 2.8 and 3.1 seconds after the show. Closing before that
    // returns false and leaves the advertisement up.
    Wait(2.8);
    EXPECT_FALSE(ads.CloseControlShown());
    EXPECT_FALSE(ads.CloseInterstitial());
    Wait(0.3);
    EXPECT_TRUE(ads.CloseInterstitial());
    EXPECT_EQ(ads.OnScreen(), AdScreen::None);
    // The three seconds of loading start at the close. Had they started at the show, the loaded
    // event would have come before the closed one.
    Wait(3.1);
    EXPECT_TRUE(ads.IsLoaded(AdFormat::Interstitial));
    EXPECT_THAT(TakeEvents(), ElementsAre("interstitial shown", "video show failed", "interstitial closed",
                                          "interstitial loaded precache=false"));
}

// The video runs five seconds: it is still up at 2 + 2.8 = 4.8 and gone at 5.1.
TEST_F(AdServiceTest, TheRewardedVideoCountsDownInRealTimeOrIsClosedEarly) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly);
        LocalAdService& ads = Local();
        ads.Initialize(kKey, Mask(AdFormat::RewardedVideo));
        Wait(3.1);
        // Drops the initialization and load events, so the lists below begin with the show.
        Events().clear();
        ASSERT_TRUE(ads.Show(ShowStyle::RewardedVideo, "default"));
        Time::SetTimeScale(0);  // a paused game does not stop the video
        Wait(2);
        if (closeEarly) {
            EXPECT_TRUE(ads.CloseVideo());
        }
        Wait(2.8);
        EXPECT_EQ(ads.OnScreen(), closeEarly ? AdScreen::None : AdScreen::RewardedVideo);
        Wait(0.3);
        // The time scale is shared state, so it is put back before the next pass.
        Time::SetTimeScale(1);
        EXPECT_EQ(ads.OnScreen(), AdScreen::None);
        if (closeEarly) {  // the next video has loaded meanwhile, three seconds after the close
            EXPECT_THAT(Events(),
                        ElementsAre("video shown", "video closed finished=false", "video loaded precache=false"));
        } else {
            // Only a tenth of a second has passed since the video ended, too little for the next
            // one to load.
            EXPECT_THAT(Events(), ElementsAre("video shown", "video finished", "video closed finished=true"));
        }
    }
}

TEST_F(AdServiceTest, ALoadedBannerIsRefreshedUntilItIsDestroyed) {
    LocalAdService& ads = Local();
    // Set before Initialize. The banner loads after about 3 seconds, and the 20 seconds after the
    // show then hold two refreshes, which gives three loaded events in all.
    ads.timings.bannerRefresh = 10;
    ads.Initialize(kKey, Mask(AdFormat::Banner));
    Wait(3.1);
    // A loaded banner stays hidden until it is shown.
    EXPECT_FALSE(ads.BannerStrip().visible);
    ASSERT_TRUE(ads.Show(ShowStyle::BannerTop, "default"));
    EXPECT_TRUE(ads.BannerStrip().visible);
    EXPECT_EQ(ads.BannerStrip().edge, ShowStyle::BannerTop);
    Wait(20);
    ads.Destroy(Mask(AdFormat::Banner));
    EXPECT_FALSE(ads.BannerStrip().visible);
    EXPECT_FALSE(ads.IsLoaded(AdFormat::Banner));
    // Time for three more refreshes. The list ends with the second one, so Destroy stops both the
    // refreshing and the automatic loading.
    Wait(30);
    EXPECT_THAT(Events(), ElementsAre("initialized errors=0", "banner loaded precache=false", "banner shown",
                                      "banner loaded precache=false", "banner loaded precache=false"));
}

TEST_F(AdServiceTest, AnUnshownAdvertisementExpiresAndIsReplaced) {
    LocalAdService& ads = Local();
    // Counted from the moment the advertisement is loaded: loaded at about 3 seconds, expired at
    // 8, replaced at 11. The second expiry, at 16, lies beyond the end of the test.
    ads.timings.expiry = 5;
    ads.Initialize(kKey, Mask(AdFormat::Interstitial));
    Wait(3.1);
    Wait(5);
    EXPECT_FALSE(ads.IsLoaded(AdFormat::Interstitial));
    Wait(3.1);
    EXPECT_TRUE(ads.IsLoaded(AdFormat::Interstitial));
    EXPECT_THAT(Events(), ElementsAre("initialized errors=0", "interstitial loaded precache=false",
                                      "interstitial expired", "interstitial loaded precache=false"));
}

TEST_F(AdServiceTest, DisabledNetworksLeaveOnlyTheirFormats) {
    ScriptedAdService& ads = Scripted();
    for (AdFormat f : kEveryAdFormat) ads.SetNetworks(f, {"house", "alpha", "beta"});
    // Without a mask the network goes from all formats; the next call, with one, takes beta from
    // banners alone. The remaining networks keep the order they were given in.
    ads.DisableNetwork("alpha");
    ads.DisableNetwork("beta", Mask(AdFormat::Banner));
    EXPECT_THAT(ads.Networks(AdFormat::Interstitial), ElementsAre("house", "beta"));
    EXPECT_THAT(ads.Networks(AdFormat::Banner), ElementsAre("house"));
}

// The consent manager answers through events and keeps the user's answer in the preferences store
// only once told to.
TEST_F(AdServiceTest, TheConsentAnswerOutlivesTheRunOnlyInThePreferencesStore) {
    for (ConsentStorage storage : {ConsentStorage::SharedPreferences, ConsentStorage::None}) {
        bool kept = storage == ConsentStorage::SharedPreferences;
        SCOPED_TRACE(kept);
        // The first pass leaves an answer in the preferences, which would otherwise be found by
        // the second.
        engine->Prefs().DeleteAll();
        Events().clear();
        auto manager = Local().GetConsentManager();
        manager->SetStorage(storage);
        // Before the information request there is neither a stored consent nor a known zone, so
        // whether to ask the user is still open.
        EXPECT_EQ(manager->ShouldShowConsentDialog(), ConsentShouldShow::Unknown);
        EXPECT_FALSE(manager->GetConsent());
        manager->RequestConsentInfoUpdate(kKey);
        engine->Frame();
        EXPECT_EQ(manager->ShouldShowConsentDialog(), ConsentShouldShow::True);

        auto form = Ads::Service().GetConsentForm();
        form->Show();  // not loaded yet
        // Loading takes effect at once, so the Show that follows succeeds without a frame between
        // them; only the events wait for the next frame. The Show before it has already queued
        // "form failed 2".
        form->Load();
        form->Show();
        engine->Frame();
        EXPECT_TRUE(form->IsShowing());
        EXPECT_TRUE(form->Accept());
        engine->Frame();
        EXPECT_EQ(manager->ShouldShowConsentDialog(), ConsentShouldShow::False);
        EXPECT_THAT(TakeEvents(), ElementsAre("consent updated UNKNOWN GDPR", "form failed 2", "form loaded",
                                              "form opened", "form closed PERSONALIZED"));

        // The next run.
        StartEngine();
        Load();
        auto next = Local().GetConsentManager();
        // Even a stored answer is not seen until the manager has been told where to look.
        EXPECT_FALSE(next->GetConsent());
        // Both passes read from the preferences here. In the None pass an empty result therefore
        // proves that nothing was written, not just that nothing was read.
        next->SetStorage(ConsentStorage::SharedPreferences);
        ASSERT_EQ(next->GetConsent().has_value(), kept);
        if (kept) {
            EXPECT_EQ(next->GetConsentStatus(), ConsentStatus::Personalized);
        }
        // Lets the next pass begin on a newly started engine.
        StartEngine();
        Load();
    }
}

TEST_F(AdServiceTest, AConsentRequestWithAMalformedKeyFails) {
    auto manager = Local().GetConsentManager();
    manager->RequestConsentInfoUpdate("not a key");
    engine->Frame();
    // The refusal arrives as an event one frame later, like a successful answer, and leaves no
    // consent behind.
    EXPECT_THAT(Events(), ElementsAre("consent failed 1"));
    EXPECT_FALSE(manager->GetConsent());
}

TEST_F(AdServiceTest, AConsentCoversTheCustomVendorsItWasGivenFor) {
    auto manager = Local().GetConsentManager();
    // Set before Answer, which builds the consent directly from a status, without form or frame.
    manager->SetCustomVendor({"Vendor", "com.example.vendor", "https://example.com", {1}, {}, {}});
    for (auto [status, covered] : {std::pair{ConsentStatus::Personalized, true},
                                   std::pair{ConsentStatus::NonPersonalized, false}}) {
        Consent c = manager->Answer(status);
        // A personalized answer covers the registered vendor and a non-personalized one does not;
        // a vendor that was not registered is uncovered in both cases.
        EXPECT_EQ(c.HasConsentForVendor("com.example.vendor"), covered);
        EXPECT_FALSE(c.HasConsentForVendor("com.example.other"));
    }
}

}  // namespace
}  // namespace dh
