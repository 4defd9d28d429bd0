/*
 * Serialises revenue records, runs one operation over all the events of AdEvents, and empties the
 * queue of posted events. Unsubscribing and counting both go through ForEach. Posted deliveries
 * stay in pending_ until Deliver calls them, in posting order, with the queue's own events.
 */
#include "engine/ads/AdEvents.h"

#include <nlohmann/json.hpp>

namespace dh {

std::string AdRevenue::ToJson() const {
    return nlohmann::json{{"networkName", networkName},
                          {"adType", FormatName(adType)},
                          {"placement", placement},
                          {"revenue", revenue},
                          {"currency", currency},
                          {"revenuePrecision", precision}}
        .dump();
}

template <class F>
void AdEvents::ForEach(F&& f) {
    // An event left out of this list would be skipped by both UnsubscribeAll and CountOf, so a new
    // AdEvents member must be added here too.
    f(initialized), f(revenueReceived);
    f(bannerLoaded), f(bannerFailedToLoad), f(bannerShown), f(bannerShowFailed), f(bannerClicked), f(bannerExpired);
    f(interstitialLoaded), f(interstitialFailedToLoad), f(interstitialShowFailed), f(interstitialShown),
        f(interstitialClosed), f(interstitialClicked), f(interstitialExpired);
    f(rewardedVideoLoaded), f(rewardedVideoFailedToLoad), f(rewardedVideoShowFailed), f(rewardedVideoShown),
        f(rewardedVideoClicked), f(rewardedVideoExpired), f(rewardedVideoFinished), f(rewardedVideoClosed);
    f(consentInfoUpdated), f(consentInfoUpdateFailed), f(consentFormLoaded), f(consentFormOpened),
        f(consentFormFailed), f(consentFormClosed);
}

template <class F>
void AdEvents::ForEach(F&& f) const {
    // The callback still receives const references, so the cast does not let it modify an event.
    const_cast<AdEvents*>(this)->ForEach([&](const auto& e) { f(e); });
}

void AdEvents::UnsubscribeAll(const Component* owner) {
    ForEach([owner](auto& e) { e.Unsubscribe(owner); });
}

std::size_t AdEvents::CountOf(const Component* owner) const {
    std::size_t n = 0;
    ForEach([&](const auto& e) { n += e.CountOf(owner); });
    return n;
}

void AdEventQueue::Deliver() {
    // Handlers may Post while the loop runs; swapping first keeps their push_back from
    // invalidating the iteration.
    std::vector<Delivery> now;
    now.swap(pending_);
    for (auto& delivery : now) delivery(events);
}

}  // namespace dh
