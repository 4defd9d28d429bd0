/*
 * Holds the part of the advertising service that does not depend on how advertisements are
 * obtained: configuration, reported events, consent forms and the posting of common events. Each
 * setter stores its value in config_ and passes a readable line to Note, which does nothing unless
 * a subclass overrides it. The Post helpers only queue a lambda; handlers run later, when
 * DeliverEvents empties the queue. That queue is shared with the consent manager and the consent
 * forms, so their constructors receive it too.
 */
#include "engine/ads/AdService.h"

#include <algorithm>
#include <sstream>
#include <type_traits>

namespace dh {

namespace {
const char* OnOff(bool on) { return on ? "on" : "off"; }

// Formats a value for the Note lines. Strings are quoted, so the text "true" can be told from the
// boolean true. Other types go through a stream, which prints a double 0.5 as 0.5 where
// std::to_string would give 0.500000.
std::string Text(const AdValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return "\"" + v + "\"";
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else {
                std::ostringstream s;
                s << v;
                return s.str();
            }
        },
        value);
}

// PostLoaded passes this as the height argument of bannerLoaded.
constexpr int kBannerHeight = 50;

const char* LevelName(AdLogLevel level) {
    switch (level) {
        case AdLogLevel::None: return "none";
        case AdLogLevel::Debug: return "debug";
        case AdLogLevel::Verbose: return "verbose";
    }
    return "none";
}
}  // namespace

// Members are initialised in the order of their declaration, so queue_ must stay declared before
// consentManager_, which is built from it.
AdService::AdService(Preferences* prefs)
    : queue_(std::make_shared<AdEventQueue>()), consentManager_(std::make_shared<ConsentManager>(queue_, prefs)) {}

void AdService::SetLogLevel(AdLogLevel level) {
    config_.logLevel = level;
    Note(std::string("SetLogLevel ") + LevelName(level));
}
void AdService::SetTesting(bool testing) {
    config_.testing = testing;
    Note(std::string("SetTesting ") + OnOff(testing));
}
void AdService::SetUseSafeArea(bool use) {
    config_.useSafeArea = use;
    Note(std::string("SetUseSafeArea ") + OnOff(use));
}
void AdService::SetUserId(std::string id) {
    // The line is built before the move, which may leave id empty.
    Note("SetUserId " + id);
    config_.userId = std::move(id);
}
void AdService::SetCustomFilter(const std::string& key, AdValue value) {
    // Noted first because the value is moved from below; setting a key again replaces its earlier
    // value.
    Note("SetCustomFilter " + key + " " + Text(value));
    config_.customFilters[key] = std::move(value);
}
void AdService::ResetCustomFilter(const std::string& key) {
    config_.customFilters.erase(key);
    Note("ResetCustomFilter " + key);
}
void AdService::SetExtraData(const std::string& key, std::string value) {
    Note("SetExtraData " + key + " \"" + value + "\"");
    config_.extraData[key] = std::move(value);
}
void AdService::ResetExtraData(const std::string& key) {
    config_.extraData.erase(key);
    Note("ResetExtraData " + key);
}
void AdService::SetBannerRotation(int leftDegrees, int rightDegrees) {
    config_.leftBannerRotation = leftDegrees;
    config_.rightBannerRotation = rightDegrees;
    Note("SetBannerRotation " + std::to_string(leftDegrees) + " " + std::to_string(rightDegrees));
}
void AdService::SetSmartBanners(bool on) {
    config_.smartBanners = on;
    Note(std::string("SetSmartBanners ") + OnOff(on));
}
void AdService::SetTabletBanners(bool on) {
    config_.tabletBanners = on;
    Note(std::string("SetTabletBanners ") + OnOff(on));
}
void AdService::SetBannerAnimation(bool on) {
    config_.bannerAnimation = on;
    Note(std::string("SetBannerAnimation ") + OnOff(on));
}
void AdService::SetLocationTracking(bool on) {
    config_.locationTracking = on;
    Note(std::string("SetLocationTracking ") + OnOff(on));
}
void AdService::SetMuteVideosIfCallsMuted(bool on) {
    config_.muteVideosIfCallsMuted = on;
    Note(std::string("SetMuteVideosIfCallsMuted ") + OnOff(on));
}
void AdService::SetChildDirectedTreatment(bool on) {
    config_.childDirectedTreatment = on;
    Note(std::string("SetChildDirectedTreatment ") + OnOff(on));
}
void AdService::SetTriggerOnLoadedOnPrecache(AdFormats formats, bool on) {
    // Only the bits in formats change. With mask 7, switching off Banner (2) leaves 5, that is
    // Interstitial and RewardedVideo.
    config_.loadedEventOnPrecache = on ? (config_.loadedEventOnPrecache | formats) : (config_.loadedEventOnPrecache & ~formats);
    Note("SetTriggerOnLoadedOnPrecache " + FormatsText(formats) + " " + OnOff(on));
}
void AdService::DisableNetwork(const std::string& network, AdFormats formats) {
    // Calls for one network add up: disabling Interstitial (1) and later RewardedVideo (4) leaves
    // mask 5. None of these setters takes a bit out again.
    config_.disabledNetworks[network] |= formats;
    Note("DisableNetwork " + network + " " + FormatsText(formats));
}
void AdService::SetAutoCache(AdFormats formats, bool on) {
    // Works on the mask as SetTriggerOnLoadedOnPrecache does: formats that are not named keep
    // their setting.
    config_.autoCache = on ? (config_.autoCache | formats) : (config_.autoCache & ~formats);
    Note("SetAutoCache " + FormatsText(formats) + " " + OnOff(on));
}
void AdService::UpdateConsent(const Consent& consent) {
    config_.consent = consent;
    // Only the status reaches the note; the vendor list is stored but not written out.
    Note(std::string("UpdateConsent ") + ToString(consent.status));
}

std::vector<std::string> AdService::Networks(AdFormat format) const {
    std::vector<std::string> out;
    for (const std::string& n : AllNetworks(format)) {
        // A network is dropped only if its mask holds this very format: one disabled for
        // Interstitial alone is still listed for Banner. The order of AllNetworks is kept.
        auto it = config_.disabledNetworks.find(n);
        if (it == config_.disabledNetworks.end() || !Has(it->second, format)) out.push_back(n);
    }
    return out;
}

void AdService::LogEvent(const std::string& name, AdEventParams params) {
    // The text must be complete before params is moved into reported_. An event "win" with the
    // integer parameter coins at 5 reads "LogEvent win coins=5".
    std::string call = "LogEvent " + name;
    for (const auto& [key, value] : params) call += " " + key + "=" + Text(value);
    Note(call);
    reported_.push_back({name, std::move(params)});
}

std::shared_ptr<ConsentForm> AdService::GetConsentForm() {
    Note("GetConsentForm");
    auto form = std::make_shared<ConsentForm>(consentManager_, queue_);
    // forms_ holds weak pointers, so the caller decides how long a form lives. Clearing out the
    // expired ones on each call keeps the list from growing without end.
    std::erase_if(forms_, [](const std::weak_ptr<ConsentForm>& f) { return f.expired(); });
    forms_.push_back(form);
    return form;
}

std::shared_ptr<ConsentForm> AdService::FormOnScreen() const {
    // Forms are tried in the order they were created and the first one showing wins. lock gives a
    // shared pointer, so the returned form stays alive while the caller uses it.
    for (const auto& weak : forms_)
        if (auto form = weak.lock(); form && form->IsShowing()) return form;
    return nullptr;
}

void AdService::PostLoaded(AdFormat format, bool precache) {
    // Normal loads always pass. The mask is read when the load is posted, so changing the setting
    // later does not affect an event already queued.
    if (precache && !Has(config_.loadedEventOnPrecache, format)) return;
    switch (format) {
        // precache is captured by value because the lambda runs after this method has returned.
        case AdFormat::Interstitial: Post([precache](AdEvents& e) { e.interstitialLoaded.Raise(precache); }); break;
        case AdFormat::RewardedVideo: Post([precache](AdEvents& e) { e.rewardedVideoLoaded.Raise(precache); }); break;
        case AdFormat::Banner: Post([precache](AdEvents& e) { e.bannerLoaded.Raise(kBannerHeight, precache); }); break;
        // AdEvents has no events for a medium rectangle, so nothing is queued; the other Post
        // helpers treat it the same way.
        case AdFormat::Mrec: break;
    }
}

// Queues the shown event without arguments; the handlers have not run yet when this returns.
void AdService::PostShown(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: Post([](AdEvents& e) { e.interstitialShown.Raise(); }); break;
        case AdFormat::RewardedVideo: Post([](AdEvents& e) { e.rewardedVideoShown.Raise(); }); break;
        case AdFormat::Banner: Post([](AdEvents& e) { e.bannerShown.Raise(); }); break;
        case AdFormat::Mrec: break;
    }
}

void AdService::PostShowFailed(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: Post([](AdEvents& e) { e.interstitialShowFailed.Raise(); }); break;
        case AdFormat::RewardedVideo: Post([](AdEvents& e) { e.rewardedVideoShowFailed.Raise(); }); break;
        case AdFormat::Banner: Post([](AdEvents& e) { e.bannerShowFailed.Raise(); }); break;
        case AdFormat::Mrec: break;
    }
}

// Reports a failed load, as opposed to PostShowFailed, which reports a failed attempt to show.
void AdService::PostFailedToLoad(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: Post([](AdEvents& e) { e.interstitialFailedToLoad.Raise(); }); break;
        case AdFormat::RewardedVideo: Post([](AdEvents& e) { e.rewardedVideoFailedToLoad.Raise(); }); break;
        case AdFormat::Banner: Post([](AdEvents& e) { e.bannerFailedToLoad.Raise(); }); break;
        case AdFormat::Mrec: break;
    }
}

void AdService::PostExpired(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: Post([](AdEvents& e) { e.interstitialExpired.Raise(); }); break;
        case AdFormat::RewardedVideo: Post([](AdEvents& e) { e.rewardedVideoExpired.Raise(); }); break;
        case AdFormat::Banner: Post([](AdEvents& e) { e.bannerExpired.Raise(); }); break;
        case AdFormat::Mrec: break;
    }
}

}  // namespace dh
