#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdConfig.h"
#include "engine/ads/AdEvents.h"
#include "engine/ads/AdFormats.h"
#include "engine/ads/ConsentManager.h"

namespace dh {

class Preferences;

// What is on the screen of the advertising service, over the game.
enum class AdScreen { None, Interstitial, RewardedVideo };

// One event the game reported to the service.
struct ReportedAdEvent {
    std::string name;
    AdEventParams params;
};

// The advertising service the game talks to: its configuration, its formats (interstitial,
// banner, banner view, medium rectangle, rewarded video), the consent manager, and the events
// it raises. Events are queued and handed out by DeliverEvents, which the engine calls on its
// main thread between frames; no call of this interface raises an event directly.
class AdService {
public:
    explicit AdService(Preferences* prefs);
    virtual ~AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // Configuration.
    void SetLogLevel(AdLogLevel level);
    void SetTesting(bool testing);
    void SetUseSafeArea(bool use);
    void SetUserId(std::string id);
    void SetCustomFilter(const std::string& key, AdValue value);
    void ResetCustomFilter(const std::string& key);
    void SetExtraData(const std::string& key, std::string value);
    void ResetExtraData(const std::string& key);
    void SetBannerRotation(int leftDegrees, int rightDegrees);
    void SetSmartBanners(bool on);
    void SetTabletBanners(bool on);
    void SetBannerAnimation(bool on);
    void SetLocationTracking(bool on);
    void SetMuteVideosIfCallsMuted(bool on);
    void SetChildDirectedTreatment(bool on);
    void SetTriggerOnLoadedOnPrecache(AdFormats formats, bool on);
    void DisableNetwork(const std::string& network, AdFormats formats = kAllAdFormats);
    void SetAutoCache(AdFormats formats, bool on);
    bool IsAutoCacheEnabled(AdFormat format) const { return Has(config_.autoCache, format); }
    // Hands over the user's consent for the next initialisation.
    void UpdateConsent(const Consent& consent);
    const AdConfig& Config() const { return config_; }

    // Starts the service for the formats with the application key; the result arrives as the
    // initialised event.
    virtual void Initialize(const std::string& appKey, AdFormats formats) = 0;
    virtual bool IsInitialized(AdFormat format) const = 0;
    virtual bool IsLoaded(AdFormat format) const = 0;
    virtual bool IsPrecache(AdFormat format) const = 0;
    // Whether the placement's rules let the format be shown now (loaded or not).
    virtual bool CanShow(AdFormat format, const std::string& placement) const = 0;
    virtual bool Show(ShowStyle style, const std::string& placement) = 0;
    virtual bool ShowBannerView(int yPosition, int xPosition, const std::string& placement) = 0;
    virtual bool ShowMrecView(int yPosition, int xPosition, const std::string& placement) = 0;
    virtual void Cache(AdFormats formats) = 0;
    virtual void Hide(AdFormats formats) = 0;
    virtual void HideBannerView() = 0;
    virtual void HideMrecView() = 0;
    // Frees the formats' loaded advertisements and views (the banner when a scene is left).
    virtual void Destroy(AdFormats formats) = 0;

    // Diagnostics.
    virtual double PredictedEcpm(AdFormat format) const = 0;
    virtual std::string RewardParametersJson(const std::string& placement) const = 0;
    virtual std::string NativeVersion() const = 0;
    // The ad networks that serve the format, without the disabled ones.
    std::vector<std::string> Networks(AdFormat format) const;
    virtual long SegmentId() const { return -1; }
    const std::string& UserId() const { return config_.userId; }
    bool IsSmartBannersEnabled() const { return config_.smartBanners; }

    void LogEvent(const std::string& name, AdEventParams params);
    const std::vector<ReportedAdEvent>& ReportedEvents() const { return reported_; }

    std::shared_ptr<ConsentManager> GetConsentManager() { return consentManager_; }
    // A new consent form each call.
    std::shared_ptr<ConsentForm> GetConsentForm();
    // The consent form the user sees, for the front-end to draw and the user to answer; none
    // when no form is open.
    std::shared_ptr<ConsentForm> FormOnScreen() const;

    // The user's hands on what is on screen. False when there is nothing to act on.
    virtual AdScreen OnScreen() const = 0;
    // The rewarded video on screen plays to its end at once: finished, then closed.
    virtual bool FinishVideo() = 0;
    // The rewarded video on screen is closed before its end: closed, not finished.
    virtual bool CloseVideo() = 0;
    // The interstitial on screen is closed with its close control.
    virtual bool CloseInterstitial() = 0;
    // One line describing the service's state, for the console.
    virtual std::string Status() const = 0;

    // Advances the service's own timers by real (unscaled) time; the engine calls it each frame.
    virtual void Tick(double /*realSeconds*/) {}

    AdEvents& Events() { return queue_->events; }
    // Queues an event for delivery between frames.
    void Post(AdEventQueue::Delivery delivery) { queue_->Post(std::move(delivery)); }
    void DeliverEvents() { queue_->Deliver(); }
    std::size_t PendingEvents() const { return queue_->Pending(); }

protected:
    // Every configuration call passes here with a readable description; the scripted service
    // keeps a journal of them.
    virtual void Note(std::string /*call*/) {}
    virtual std::vector<std::string> AllNetworks(AdFormat format) const = 0;

    // The events every format raises alike, queued; a medium rectangle raises none of them. A
    // precache load raises the loaded event only for the formats the game asked to hear it for.
    void PostLoaded(AdFormat format, bool precache);
    void PostShown(AdFormat format);
    void PostShowFailed(AdFormat format);
    void PostFailedToLoad(AdFormat format);
    void PostExpired(AdFormat format);

    AdConfig config_;
    std::shared_ptr<AdEventQueue> queue_;
    std::shared_ptr<ConsentManager> consentManager_;
    std::vector<ReportedAdEvent> reported_;
    std::vector<std::weak_ptr<ConsentForm>> forms_;
};

}  // namespace dh
