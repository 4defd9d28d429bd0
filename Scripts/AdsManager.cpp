/*
 * Configures the advertising service, routes its events back into the scene and turns a finished
 * rewarded video into a solved riddle. Start looks up the riddles, then Initialize sets the
 * options, subscribes and starts the service, so the handlers are in place before it reports. A
 * reward travels through _rewardId: ShowRewardedAd stores it and OnRewardedVideoFinished reads it
 * later. Consent answers arrive through handlers of their own and rest in _consent, which
 * Initialize hands to the service when it next runs. Whichever path subscribes sets subscribed_,
 * and OnDestroy relies on that flag to clean up.
 */
#include "Scripts/AdsManager.h"

#include "Scripts/GameScripts/Objects/PianoScr.h"
#include "Scripts/GameScripts/Objects/Puzzle/PuzzleScr.h"
#include "Scripts/GameScripts/Riddles/ClockScr.h"
#include "Scripts/GameScripts/Riddles/Scr15.h"
#include "engine/ads/AdSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// Compared exactly with the active scene's name, both in Start and when a banner loads; a renamed
// menu scene would be treated as a floor.
const std::string kMenuScene = "menuScene";
constexpr AdFormats kStartedFormats = AdFormat::Interstitial | AdFormat::Banner | AdFormat::RewardedVideo;

// The vendor the consent diagnostics register and look for.
const std::string kTestVendorName = "Test Vendor";
// The key of the test vendor: SetCustomVendor registers and reads back under it, and
// PrintCurrentConsent asks for consent by it, so all three must use the same string.
const std::string kTestVendorBundle = "com.darkhouse.testvendor";
const std::string kTestVendorPolicy = "https://darkhouse.example.com/testvendor/privacy";

const char* Bool(bool b) { return b ? "true" : "false"; }

// The separator goes in front of a part once there is text before it: "a" and "b" give "a, b", and
// an empty list gives an empty string.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// The first riddle of its type in the scene. A riddle's script may sit on a panel that is hidden
// when the scene starts, so hidden objects count too.
template <class T>
T* FindRiddle() {
    return FindFirst<T>(true);
}

// Taking the end method as a member pointer lets riddle classes with differently named endings
// share one null check. The reference is tested when the reward is due, not at Start, and a
// missing riddle costs only a log line; `type` serves that message alone.
template <class T>
void Complete(const Ref<T>& riddle, const char* type, void (T::*end)()) {
    if (T* r = riddle.TryGet()) {
        (r->*end)();
        return;
    }
    Log::Write(std::string("AdsManager: the scene has no ") + type + " to complete");
}

}  // namespace

// Read from the settings on each call and used for both the service start and the consent request,
// so the two cannot run under different keys.
std::string AdsManager::AppKey() const { return Application::Setting("/AppKey"); }

// Order matters: the riddles are found before the service starts, so a finished video has
// something to complete, and the consent manager is fetched only after Initialize.
void AdsManager::Start() {
    Log::Write("AdsManager: initialising the advertising service");
    _piano = FindRiddle<PianoScr>();
    _clock = FindRiddle<ClockScr>();
    _puzzle = FindRiddle<PuzzleScr>();
    _game15 = FindRiddle<Scr15>();
    Initialize();
    AdService& ads = Ads::Service();
    if (Scenes::ActiveName() != kMenuScene) {
        // The service outlives the scene, so an interstitial loaded earlier may be ready already.
        // If none is ready the floor simply starts without one.
        ShowInterstitial();
        // A banner view and an edge banner are shown by separate calls, so each needs its own
        // hide.
        ads.HideBannerView();
        ads.Hide(Mask(AdFormat::Banner));
    }
    _consentManager = ads.GetConsentManager();
    // The manager may be null; the consent methods below test it again for the same reason.
    if (_consentManager) _consentManager->SetStorage(ConsentStorage::SharedPreferences);
}

// The service outlives the scene: nothing of this component may be called once it has gone.
void AdsManager::OnDestroy() {
    // Without a subscription the service is left untouched, banner included. The flag is cleared
    // at the end, so a second call does nothing.
    if (!subscribed_) return;
    AdService& ads = Ads::Service();
    // The mask names the banner alone; this call does not ask for interstitials or rewarded videos
    // to be dropped.
    ads.Destroy(Mask(AdFormat::Banner));
    // The handlers capture this component's pointer, so one left behind would run on a destroyed
    // object. The same pointer is the owner passed to every Subscribe, which is how they are all
    // found here.
    ads.Events().UnsubscribeAll(this);
    subscribed_ = false;
}

// Also exposed as an operation, so it can run again after Start. That is how a consent received in
// the meantime reaches the service; with _consent still empty the service starts without one.
void AdsManager::Initialize() {
    AdService& ads = Ads::Service();
    bool withConsent = _consent.has_value();
    ads.SetLogLevel(AdLogLevel::Verbose);
    ads.SetTesting(false);
    ads.SetUseSafeArea(true);
    ads.SetUserId("1");
    ads.SetCustomFilter(AdFilter::kUserAge, 18);
    ads.SetCustomFilter(AdFilter::kUserGender, 1);
    ads.ResetCustomFilter(AdFilter::kUserGender);
    ads.SetExtraData("testKey", "testValue");
    ads.ResetExtraData("testKey");
    ads.SetBannerRotation(-110, 90);
    ads.SetSmartBanners(true);
    ads.SetTabletBanners(true);
    ads.SetBannerAnimation(true);
    ads.SetLocationTracking(false);
    ads.SetMuteVideosIfCallsMuted(true);
    ads.SetChildDirectedTreatment(false);
    // Asks for the loaded event on precached interstitials too, which is why OnInterstitialLoaded
    // logs the flag. ShowInterstitial still refuses to show a precached one.
    ads.SetTriggerOnLoadedOnPrecache(Mask(AdFormat::Interstitial), true);
    ads.DisableNetwork("vungle");
    // The mask limits this exclusion to banners, while the call before it names no format.
    ads.DisableNetwork("yandex", Mask(AdFormat::Banner));
    // With automatic caching on for these two formats, ShowInterstitial and ShowRewardedVideo skip
    // their own Cache requests.
    ads.SetAutoCache(AdFormat::Interstitial | AdFormat::RewardedVideo, true);
    // Must come before the service starts, or the initialisation event and early load events could
    // pass unheard.
    SubscribeAdEvents();
    // Given before the start so that the service begins with the stored consent. Reading the
    // optional is valid only under this test.
    if (withConsent) ads.UpdateConsent(*_consent);
    ads.Initialize(AppKey(), kStartedFormats);
}

// Events that need a decision or their arguments go to a handler; the rest only leave their name
// in the log. Each subscription carries this component as its owner so that OnDestroy can remove
// them together.
void AdsManager::SubscribeAdEvents() {
    AdEvents& e = Ads::Service().Events();
    subscribed_ = true;
    // The inner lambda accepts any arguments and ignores them, so one helper fits events of
    // different signatures. It keeps only the pointer to the name, which must outlive the
    // subscription; the string literals passed below do.
    auto logName = [this](auto& event, const char* name) {
        event.Subscribe(this, name, [name](auto&&...) { Log::Write(name); });
    };
    e.initialized.Subscribe(this, "OnInitializationFinished",
                            [this](const std::vector<std::string>& errors) { OnInitializationFinished(errors); });
    e.revenueReceived.Subscribe(this, "OnAdRevenueReceived",
                                [](const AdRevenue& r) { Log::Write("OnAdRevenueReceived " + r.ToJson()); });

    e.bannerLoaded.Subscribe(this, "OnBannerLoaded", [this](int h, bool precache) { OnBannerLoaded(h, precache); });
    logName(e.bannerFailedToLoad, "OnBannerFailedToLoad");
    logName(e.bannerShown, "OnBannerShown");
    logName(e.bannerShowFailed, "OnBannerShowFailed");
    logName(e.bannerClicked, "OnBannerClicked");
    logName(e.bannerExpired, "OnBannerExpired");

    e.interstitialLoaded.Subscribe(this, "OnInterstitialLoaded", [this](bool p) { OnInterstitialLoaded(p); });
    logName(e.interstitialFailedToLoad, "OnInterstitialFailedToLoad");
    logName(e.interstitialShowFailed, "OnInterstitialShowFailed");
    logName(e.interstitialShown, "OnInterstitialShown");
    logName(e.interstitialClosed, "OnInterstitialClosed");
    logName(e.interstitialClicked, "OnInterstitialClicked");
    logName(e.interstitialExpired, "OnInterstitialExpired");

    e.rewardedVideoLoaded.Subscribe(this, "OnRewardedVideoLoaded", [this](bool p) { OnRewardedVideoLoaded(p); });
    logName(e.rewardedVideoFailedToLoad, "OnRewardedVideoFailedToLoad");
    logName(e.rewardedVideoShowFailed, "OnRewardedVideoShowFailed");
    logName(e.rewardedVideoShown, "OnRewardedVideoShown");
    logName(e.rewardedVideoClicked, "OnRewardedVideoClicked");
    logName(e.rewardedVideoExpired, "OnRewardedVideoExpired");
    // The finished event, not the closed one, leads to the riddle, so this subscription is what
    // makes a reward happen.
    e.rewardedVideoFinished.Subscribe(this, "OnRewardedVideoFinished", [this](double amount, const std::string& name) {
        OnRewardedVideoFinished(amount, name);
    });
    e.rewardedVideoClosed.Subscribe(this, "OnRewardedVideoClosed", [this](bool f) { OnRewardedVideoClosed(f); });
}

// Shows an interstitial only if it is loaded, allowed for the placement and not a precached one. A
// refused call is not remembered: OnInterstitialLoaded merely logs, so an ad that arrives later
// waits for the next call.
void AdsManager::ShowInterstitial() {
    AdService& ads = Ads::Service();
    if (ads.IsLoaded(AdFormat::Interstitial) && ads.CanShow(AdFormat::Interstitial, kPlacement) &&
        !ads.IsPrecache(AdFormat::Interstitial)) {
        ads.Show(ShowStyle::Interstitial, kPlacement);
        return;
    }
    // Requests a load by hand only when the service is not already doing so; after Initialize that
    // is normally unnecessary.
    if (!ads.IsAutoCacheEnabled(AdFormat::Interstitial)) ads.Cache(Mask(AdFormat::Interstitial));
}

// A second exposed name for the same action; both are registered as operations below, so a change
// to ShowInterstitial affects both.
void AdsManager::ShowInterstitialAd() { ShowInterstitial(); }

// The identifier is stored before it is known whether a video can be shown. If "clock" is asked
// for while nothing is loaded, it stays, and a later ShowRewardedVideo that plays to its end
// completes the clock.
void AdsManager::ShowRewardedAd(std::string id) {
    _rewardId = std::move(id);
    ShowRewardedVideo();
}

// Leaves _rewardId as it is, so called directly it rewards whatever was requested last. Unlike
// ShowInterstitial it does not test for a precached ad.
void AdsManager::ShowRewardedVideo() {
    AdService& ads = Ads::Service();
    if (ads.IsLoaded(AdFormat::RewardedVideo) && ads.CanShow(AdFormat::RewardedVideo, kPlacement)) {
        ads.Show(ShowStyle::RewardedVideo, kPlacement);
        return;
    }
    if (!ads.IsAutoCacheEnabled(AdFormat::RewardedVideo)) ads.Cache(Mask(AdFormat::RewardedVideo));
}

// The amount and name sent by the service are ignored; _rewardId alone picks the riddle. The
// comparison is exact, so "piano" calls PianoEnd while "Piano" or an empty identifier completes
// nothing and leaves only the log line.
void AdsManager::OnRewardedVideoFinished(double, const std::string&) {
    Log::Write("AD SHOWN " + _rewardId + "  " + std::string(53, 'A'));
    if (_rewardId == "piano")
        Complete(_piano, "PianoScr", &PianoScr::PianoEnd);
    else if (_rewardId == "clock")
        Complete(_clock, "ClockScr", &ClockScr::EndClock);
    else if (_rewardId == "puzzle")
        Complete(_puzzle, "PuzzleScr", &PuzzleScr::EndPuzzle);
    else if (_rewardId == "game15")
        Complete(_game15, "Scr15", &Scr15::End15);
}

// The closed event also follows a video watched to its end; only the finished event rewards.
void AdsManager::OnRewardedVideoClosed(bool finished) {
    Log::Write(std::string("OnRewardedVideoClosed finished: ") + Bool(finished));
}

// The scene is checked when the banner arrives, not when it was requested, so one that finishes
// loading on a floor is not put on screen.
void AdsManager::OnBannerLoaded(int, bool) {
    if (Scenes::ActiveName() == kMenuScene) ShowBannerTop();
}

// Only reports; an interstitial is shown through ShowInterstitial, never from its load event.
void AdsManager::OnInterstitialLoaded(bool isPrecache) {
    Log::Write(std::string("OnInterstitialLoaded precache: ") + Bool(isPrecache) +
               ", eCPM: " + std::to_string(Ads::Service().PredictedEcpm(AdFormat::Interstitial)));
}

void AdsManager::OnRewardedVideoLoaded(bool isPrecache) {
    Log::Write(std::string("OnRewardedVideoLoaded precache: ") + Bool(isPrecache) +
               ", eCPM: " + std::to_string(Ads::Service().PredictedEcpm(AdFormat::RewardedVideo)));
}

// Writes a snapshot of the service's state and changes nothing. An empty error list leaves the
// first line blank after its label.
void AdsManager::OnInitializationFinished(const std::vector<std::string>& errors) {
    AdService& ads = Ads::Service();
    Log::Write("OnInitializationFinished errors: " + Join(errors));
    Log::Write(std::string("Banner autocache: ") + Bool(ads.IsAutoCacheEnabled(AdFormat::Banner)));
    Log::Write(std::string("Banner initialized: ") + Bool(ads.IsInitialized(AdFormat::Banner)));
    Log::Write(std::string("Smart banners: ") + Bool(ads.IsSmartBannersEnabled()));
    Log::Write("User id: " + ads.UserId());
    Log::Write("Segment id: " + std::to_string(ads.SegmentId()));
    Log::Write("Reward: " + ads.RewardParametersJson(kPlacement));
    Log::Write("Native version: " + ads.NativeVersion());
    Log::Write("Rewarded video networks: " + Join(ads.Networks(AdFormat::RewardedVideo)));
    Log::Write("Interstitial networks: " + Join(ads.Networks(AdFormat::Interstitial)));
    Log::Write("Banner networks: " + Join(ads.Networks(AdFormat::Banner)));
    Log::Write("Mrec networks: " + Join(ads.Networks(AdFormat::Mrec)));
}

// Needs the manager that Start fetched. The answer comes back through the two events, so they are
// subscribed before the request goes out; without a manager no request is made and no answer
// follows from here.
void AdsManager::RequestConsentInfoUpdate() {
    AdEvents& e = Ads::Service().Events();
    subscribed_ = true;
    e.consentInfoUpdated.Subscribe(this, "OnConsentInfoUpdated", [this](const Consent& c) { OnConsentInfoUpdated(c); });
    e.consentInfoUpdateFailed.Subscribe(this, "OnFailedToUpdateConsentInfo",
                                        [this](const ConsentError& err) { OnFailedToUpdateConsentInfo(err); });
    if (_consentManager) _consentManager->RequestConsentInfoUpdate(AppKey());
}

// Fetches the form and keeps it for ShowConsentForm and IsLoadedConsentForm, which have nothing to
// work on until this has run. The handlers are set before Load so that its outcome is heard.
void AdsManager::LoadConsentForm() {
    AdService& ads = Ads::Service();
    AdEvents& e = ads.Events();
    subscribed_ = true;
    e.consentFormLoaded.Subscribe(this, "OnConsentFormLoaded", [] { Log::Write("OnConsentFormLoaded"); });
    e.consentFormFailed.Subscribe(this, "OnConsentFormExceptionOccurred",
                                  [this](const ConsentError& err) { OnConsentFormExceptionOccurred(err); });
    e.consentFormOpened.Subscribe(this, "OnConsentFormOpened", [] { Log::Write("OnConsentFormOpened"); });
    e.consentFormClosed.Subscribe(this, "OnConsentFormClosed", [this](const Consent& c) { OnConsentFormClosed(c); });
    _consentForm = ads.GetConsentForm();
    if (_consentForm) _consentForm->Load();
}

// Tests that a form was fetched, not that it has finished loading; IsLoadedConsentForm reports the
// latter.
void AdsManager::ShowConsentForm() {
    if (_consentForm)
        _consentForm->Show();
    else
        Log::Write("AdsManager: the consent form is missing");
}

// Keeps the answer for the next Initialize; nothing is passed to the service here.
void AdsManager::OnConsentInfoUpdated(const Consent& consent) {
    _consent = consent;
    Log::Write(std::string("OnConsentInfoUpdated status: ") + ToString(consent.status));
}

void AdsManager::OnFailedToUpdateConsentInfo(const ConsentError& error) {
    Log::Write("OnFailedToUpdateConsentInfo");
    Log::Write("reason: " + error.reason + ", code: " + std::to_string(error.code));
}

void AdsManager::OnConsentFormExceptionOccurred(const ConsentError& error) {
    Log::Write("OnConsentFormExceptionOccurred");
    Log::Write("reason: " + error.reason + ", code: " + std::to_string(error.code));
}

// The choice made in the form replaces any consent stored by OnConsentInfoUpdated.
void AdsManager::OnConsentFormClosed(const Consent& consent) {
    _consent = consent;
    Log::Write(std::string("OnConsentFormClosed status: ") + ToString(consent.status));
}

// Despite the question in its name it returns nothing: the answer goes to the log, blank when
// there is no manager.
void AdsManager::ShouldShowForm() {
    Log::Write(std::string("ShouldShowForm: ") +
               (_consentManager ? ToString(_consentManager->ShouldShowConsentDialog()) : ""));
}

void AdsManager::GetConsentZone() {
    Log::Write(std::string("ConsentZone: ") + (_consentManager ? ToString(_consentManager->GetConsentZone()) : ""));
}

// Asks the manager rather than reading _consent, so the two may differ.
void AdsManager::GetConsentStatus() {
    Log::Write(std::string("ConsentStatus: ") +
               (_consentManager ? ToString(_consentManager->GetConsentStatus()) : ""));
}

void AdsManager::IsLoadedConsentForm() {
    if (_consentForm) Log::Write(std::string("ConsentForm loaded: ") + Bool(_consentForm->IsLoaded()));
}

// Silent both without a manager and when the manager holds no consent yet.
void AdsManager::PrintIabString() {
    if (!_consentManager) return;
    if (auto consent = _consentManager->GetConsent()) Log::Write("IAB consent string: " + consent->iabConsentString);
}

void AdsManager::PrintCurrentConsent() {
    if (!_consentManager) return;
    auto consent = _consentManager->GetConsent();
    if (!consent) return;
    Log::Write(std::string("Consent for the test vendor: ") + Bool(consent->HasConsentForVendor(kTestVendorBundle)));
    Log::Write(std::string("Consent status: ") + ToString(consent->status));
    Log::Write(std::string("Consent zone: ") + ToString(consent->zone));
}

void AdsManager::PrintAuthorizationStatus() {
    if (!_consentManager) return;
    if (auto consent = _consentManager->GetConsent())
        Log::Write(std::string("Authorization status: ") + ToString(consent->authorization));
}

void AdsManager::SetCustomVendor() {
    ConsentVendor vendor{kTestVendorName, kTestVendorBundle, kTestVendorPolicy, {4, 7}, {1, 2}, {1}};
    // Without a consent manager there is nothing to register with or read back from.
    if (!_consentManager) return;
    _consentManager->SetCustomVendor(vendor);
    // Read back through the manager, so the log shows what it stored rather than the local value.
    auto stored = _consentManager->GetCustomVendor(kTestVendorBundle);
    if (!stored) return;
    Log::Write("Vendor name: " + stored->name);
    Log::Write("Vendor bundle: " + stored->bundle);
    Log::Write("Vendor policy: " + stored->policyUrl);
    for (int id : stored->purposeIds) Log::Write("Vendor purpose: " + std::to_string(id));
    for (int id : stored->featureIds) Log::Write("Vendor feature: " + std::to_string(id));
    for (int id : stored->legitimateInterestPurposeIds)
        Log::Write("Vendor legitimate interest purpose: " + std::to_string(id));
}

void AdsManager::LogEvent() {
    // The explicit std::string makes the second value arrive as a string instead of a character
    // pointer.
    Ads::Service().LogEvent("test_event", {{"test_key_1", 42}, {"test_key_2", std::string("test_value")}});
}

void AdsManager::ShowBannerBottom() { Ads::Service().Show(ShowStyle::BannerBottom, kPlacement); }
void AdsManager::ShowBannerTop() { Ads::Service().Show(ShowStyle::BannerTop, kPlacement); }
void AdsManager::ShowBannerLeft() { Ads::Service().Show(ShowStyle::BannerLeft, kPlacement); }
void AdsManager::ShowBannerRight() { Ads::Service().Show(ShowStyle::BannerRight, kPlacement); }
// Hides by format, not by edge, so one call answers all four edge methods above.
void AdsManager::HideBanner() { Ads::Service().Hide(Mask(AdFormat::Banner)); }
void AdsManager::ShowBannerView() {
    Ads::Service().ShowBannerView(ViewPosition::kLow, ViewPosition::kCentre, kPlacement);
}
void AdsManager::HideBannerView() { Ads::Service().HideBannerView(); }
void AdsManager::ShowMrecView() {
    Ads::Service().ShowMrecView(ViewPosition::kCentre, ViewPosition::kCentre, kPlacement);
}
void AdsManager::HideMrecView() { Ads::Service().HideMrecView(); }

// The quoted names are independent of the C++ ones: renaming a method leaves its exposed name
// unchanged until the string is edited too. The riddle references are not listed because Start
// finds them.
const ComponentType<AdsManager> adsManagerType{
    "AdsManager",
    {Field("_rewardId", &AdsManager::_rewardId)},
    {Operation("ShowInterstitial", &AdsManager::ShowInterstitial),
     Operation("ShowInterstitialAd", &AdsManager::ShowInterstitialAd),
     Operation("ShowRewardedAd", &AdsManager::ShowRewardedAd),
     Operation("ShowRewardedVideo", &AdsManager::ShowRewardedVideo),
     Operation("Initialize", &AdsManager::Initialize),
     Operation("RequestConsentInfoUpdate", &AdsManager::RequestConsentInfoUpdate),
     Operation("LoadConsentForm", &AdsManager::LoadConsentForm),
     Operation("ShowConsentForm", &AdsManager::ShowConsentForm),
     Operation("ShouldShowForm", &AdsManager::ShouldShowForm),
     Operation("GetConsentZone", &AdsManager::GetConsentZone),
     Operation("GetConsentStatus", &AdsManager::GetConsentStatus),
     Operation("IsLoadedConsentForm", &AdsManager::IsLoadedConsentForm),
     Operation("PrintIabString", &AdsManager::PrintIabString),
     Operation("PrintCurrentConsent", &AdsManager::PrintCurrentConsent),
     Operation("PrintAuthorizationStatus", &AdsManager::PrintAuthorizationStatus),
     Operation("SetCustomVendor", &AdsManager::SetCustomVendor),
     Operation("LogEvent", &AdsManager::LogEvent),
     Operation("ShowBannerBottom", &AdsManager::ShowBannerBottom),
     Operation("ShowBannerTop", &AdsManager::ShowBannerTop),
     Operation("ShowBannerLeft", &AdsManager::ShowBannerLeft),
     Operation("ShowBannerRight", &AdsManager::ShowBannerRight),
     Operation("HideBanner", &AdsManager::HideBanner),
     Operation("ShowBannerView", &AdsManager::ShowBannerView),
     Operation("HideBannerView", &AdsManager::HideBannerView),
     Operation("ShowMrecView", &AdsManager::ShowMrecView),
     Operation("HideMrecView", &AdsManager::HideMrecView)}};

}  // namespace dh
