#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdFormats.h"
#include "engine/ads/Consent.h"

namespace dh {

// What one shown advertisement earned, as the service reports it.
struct AdRevenue {
    std::string networkName;
    AdFormat adType = AdFormat::Interstitial;
    std::string placement;
    double revenue = 0;  // in currency units
    std::string currency = "USD";
    std::string precision = "estimated";

    std::string ToJson() const;
};

// Every event the advertising service raises.
struct AdEvents {
    AdEvent<std::vector<std::string>> initialized;  // the initialisation's errors, none on success
    AdEvent<AdRevenue> revenueReceived;

    AdEvent<int, bool> bannerLoaded;  // height in pixels, whether it is a precache banner
    AdEvent<> bannerFailedToLoad, bannerShown, bannerShowFailed, bannerClicked, bannerExpired;

    AdEvent<bool> interstitialLoaded;  // whether it is a precache interstitial
    AdEvent<> interstitialFailedToLoad, interstitialShowFailed, interstitialShown, interstitialClosed,
        interstitialClicked, interstitialExpired;

    AdEvent<bool> rewardedVideoLoaded;  // whether it is a precache video
    AdEvent<> rewardedVideoFailedToLoad, rewardedVideoShowFailed, rewardedVideoShown, rewardedVideoClicked,
        rewardedVideoExpired;
    AdEvent<double, std::string> rewardedVideoFinished;  // watched to the end: the reward's amount and currency
    AdEvent<bool> rewardedVideoClosed;                   // dismissed; whether it had been watched to the end

    AdEvent<Consent> consentInfoUpdated;
    AdEvent<ConsentError> consentInfoUpdateFailed;
    AdEvent<> consentFormLoaded, consentFormOpened;
    AdEvent<ConsentError> consentFormFailed;
    AdEvent<Consent> consentFormClosed;

    // Drops every subscription of the owner, on every event.
    void UnsubscribeAll(const Component* owner);
    // How many subscriptions the owner holds, over all events.
    std::size_t CountOf(const Component* owner) const;

private:
    template <class F>
    void ForEach(F&& f);
    template <class F>
    void ForEach(F&& f) const;
};

// The service's events wait here until the engine hands them out on its main thread, between two
// frames, so that a handler never runs in the middle of the game's updates.
class AdEventQueue {
public:
    using Delivery = std::function<void(AdEvents&)>;

    void Post(Delivery delivery) { pending_.push_back(std::move(delivery)); }
    // Raises what was posted before this call; what the handlers post waits for the next one.
    void Deliver();
    std::size_t Pending() const { return pending_.size(); }

    AdEvents events;

private:
    std::vector<Delivery> pending_;
};

}  // namespace dh
