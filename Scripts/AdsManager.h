#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdEvents.h"
#include "engine/ads/ConsentManager.h"
#include "engine/core/Component.h"

namespace dh {

class ClockScr;
class PianoScr;
class PuzzleScr;
class Scr15;

// The game's one contact with the advertising service. Every scene's instance configures and
// starts the service; on a floor it offers an interstitial and hides banners, in the menu it puts
// every banner that loads at the top of the screen. An interface control asks for a rewarded video
// with a riddle's identifier, and the video watched to its end solves that riddle.
//
// The service raises its events between frames; every handler belongs to this component and goes
// with it when the scene is left.
class AdsManager : public Component {
public:
    static constexpr const char* kPlacement = "default";

    std::string _rewardId;  // the riddle the next finished video solves; kept after use

    void Start() override;
    void OnDestroy() override;

    void ShowInterstitial();
    void ShowInterstitialAd();
    void ShowRewardedAd(std::string id);
    void ShowRewardedVideo();
    void Initialize();

    void RequestConsentInfoUpdate();
    void LoadConsentForm();
    void ShowConsentForm();

    void ShouldShowForm();
    void GetConsentZone();
    void GetConsentStatus();
    void IsLoadedConsentForm();
    void PrintIabString();
    void PrintCurrentConsent();
    void PrintAuthorizationStatus();
    void SetCustomVendor();
    void LogEvent();

    void ShowBannerBottom();
    void ShowBannerTop();
    void ShowBannerLeft();
    void ShowBannerRight();
    void HideBanner();
    void ShowBannerView();
    void HideBannerView();
    void ShowMrecView();
    void HideMrecView();

private:
    void SubscribeAdEvents();
    void OnInitializationFinished(const std::vector<std::string>& errors);
    void OnBannerLoaded(int height, bool isPrecache);
    void OnInterstitialLoaded(bool isPrecache);
    void OnRewardedVideoLoaded(bool isPrecache);
    void OnRewardedVideoFinished(double amount, const std::string& name);
    void OnRewardedVideoClosed(bool finished);
    void OnConsentInfoUpdated(const Consent& consent);
    void OnFailedToUpdateConsentInfo(const ConsentError& error);
    void OnConsentFormExceptionOccurred(const ConsentError& error);
    void OnConsentFormClosed(const Consent& consent);
    std::string AppKey() const;

    std::optional<Consent> _consent;
    std::shared_ptr<ConsentForm> _consentForm;
    std::shared_ptr<ConsentManager> _consentManager;
    Ref<PianoScr> _piano;
    Ref<ClockScr> _clock;
    Ref<PuzzleScr> _puzzle;
    Ref<Scr15> _game15;
    bool subscribed_ = false;  // holds subscriptions with the service, dropped in OnDestroy
};

}  // namespace dh
