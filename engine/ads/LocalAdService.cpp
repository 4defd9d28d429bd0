/*
 * Simulates an advertising service with one slot per format and a single full-screen place. Tick
 * drives it: Step counts down each initialised slot's load, Arrive marks the advertisement loaded,
 * and the clock of whatever is on screen advances. Showing a full-screen advertisement empties its
 * slot and takes the screen; closing it goes through EndFullScreen, which frees the screen and may
 * start the next load. Banners and Mrec views stay loaded while shown and never occupy the screen.
 * Outcomes are posted as events, so a call returns before its listeners hear of it.
 */
#include "engine/ads/LocalAdService.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/ads/AppKey.h"

namespace dh {

namespace {
const std::string kDefaultPlacement = "default";

bool IsFullScreen(AdFormat format) { return format == AdFormat::Interstitial || format == AdFormat::RewardedVideo; }

const char* EdgeName(ShowStyle style) {
    switch (style) {
        case ShowStyle::BannerTop: return "top";
        case ShowStyle::BannerBottom: return "bottom";
        case ShowStyle::BannerLeft: return "left";
        case ShowStyle::BannerRight: return "right";
        default: return "?";
    }
}
}  // namespace

LocalAdService::LocalAdService(Preferences* prefs, LocalAdTimings timings) : AdService(prefs), timings(timings) {}

LocalAdService::Slot& LocalAdService::SlotOf(AdFormat format) { return slots_[FormatIndex(format)]; }
const LocalAdService::Slot& LocalAdService::SlotOf(AdFormat format) const { return slots_[FormatIndex(format)]; }

void LocalAdService::Initialize(const std::string& appKey, AdFormats formats) {
    if (!IsValidAppKey(appKey)) {
        Post([](AdEvents& e) {
            e.initialized.Raise({"the application key is not 48 lowercase hexadecimal characters"});
        });
        return;
    }
    // Formats add up over several calls; a malformed key leaves those initialised earlier as they
    // were.
    initialized_ |= formats;
    // Formats already loaded or loading are skipped, so initialising twice does not restart their
    // timers.
    for (AdFormat f : kEveryAdFormat)
        if (Has(formats, f) && IsAutoCacheEnabled(f) && !SlotOf(f).loaded && SlotOf(f).phase == Phase::Idle)
            StartLoading(f);
    Post([](AdEvents& e) { e.initialized.Raise({}); });
}

bool LocalAdService::IsPrecache(AdFormat format) const {
    const Slot& s = SlotOf(format);
    return s.loaded && s.precache;
}

// Says nothing about whether an advertisement is loaded; the show methods check that separately.
bool LocalAdService::CanShow(AdFormat format, const std::string& placement) const {
    if (!IsInitialized(format) || placement != kDefaultPlacement) return false;
    // One full-screen advertisement at a time.
    return !IsFullScreen(format) || screen_ == AdScreen::None;
}

bool LocalAdService::Show(ShowStyle style, const std::string& placement) {
    if (style == ShowStyle::Interstitial) return ShowFullScreen(AdFormat::Interstitial, placement);
    if (style == ShowStyle::RewardedVideo) return ShowFullScreen(AdFormat::RewardedVideo, placement);
    // An uninitialised or empty slot fails silently, while a refusal by CanShow also posts a
    // show-failed event.
    if (!IsInitialized(AdFormat::Banner) || !IsLoaded(AdFormat::Banner)) return false;
    if (!CanShow(AdFormat::Banner, placement)) {
        PostShowFailed(AdFormat::Banner);
        return false;
    }
    // There is one strip, so showing it at another edge moves it. The banner's slot stays loaded
    // and keeps refreshing.
    strip_ = {true, style};
    PostShownAndEarned(AdFormat::Banner, placement);
    return true;
}

bool LocalAdService::ShowFullScreen(AdFormat format, const std::string& placement) {
    if (!IsInitialized(format) || !IsLoaded(format)) return false;
    if (!CanShow(format, placement)) {
        PostShowFailed(format);
        return false;
    }
    // This must come before the slot is emptied: the revenue is taken from PredictedEcpm, which is
    // 0 for a slot that is not loaded.
    PostShownAndEarned(format, placement);
    // Shown is spent: the next one loads when this one has closed.
    Slot& s = SlotOf(format);
    // The phase and timer are left alone, so if a precache advertisement was shown, the full one
    // behind it still arrives while the screen is taken.
    s.loaded = false;
    s.precache = false;
    screen_ = format == AdFormat::Interstitial ? AdScreen::Interstitial : AdScreen::RewardedVideo;
    onScreenFor_ = 0;
    return true;
}

// The view and the strip are separate places for the same banner slot; showing one does not hide
// the other.
bool LocalAdService::ShowBannerView(int yPosition, int xPosition, const std::string& placement) {
    if (!IsInitialized(AdFormat::Banner) || !IsLoaded(AdFormat::Banner)) return false;
    if (!CanShow(AdFormat::Banner, placement)) {
        PostShowFailed(AdFormat::Banner);
        return false;
    }
    bannerView_ = {true, yPosition, xPosition};
    PostShownAndEarned(AdFormat::Banner, placement);
    return true;
}

// Unlike the banner, a refused Mrec posts no show-failed event.
bool LocalAdService::ShowMrecView(int yPosition, int xPosition, const std::string& placement) {
    if (!IsInitialized(AdFormat::Mrec) || !IsLoaded(AdFormat::Mrec) || !CanShow(AdFormat::Mrec, placement))
        return false;
    mrecView_ = {true, yPosition, xPosition};
    PostShownAndEarned(AdFormat::Mrec, placement);
    return true;
}

// Only an idle, empty slot starts a load, so repeated calls cannot push back a load under way.
void LocalAdService::Cache(AdFormats formats) {
    for (AdFormat f : kEveryAdFormat)
        if (Has(formats, f) && IsInitialized(f) && !SlotOf(f).loaded && SlotOf(f).phase == Phase::Idle)
            StartLoading(f);
}

// Hides the banner strip but not the banner view, which HideBannerView handles. Slots stay loaded,
// so the format can be shown again at once.
void LocalAdService::Hide(AdFormats formats) {
    if (Has(formats, AdFormat::Banner)) strip_.visible = false;
    if (Has(formats, AdFormat::Mrec)) mrecView_.visible = false;
}

// Resetting the slot also cancels a load in progress, and nothing here starts a new one; Cache
// does that, or closing a full-screen advertisement with automatic caching on.
void LocalAdService::Destroy(AdFormats formats) {
    for (AdFormat f : kEveryAdFormat) {
        if (!Has(formats, f)) continue;
        // What is on screen stays until it is closed; only what waits is freed.
        SlotOf(f) = Slot{};
        if (f == AdFormat::Banner) {
            strip_.visible = false;
            bannerView_.visible = false;
        }
        if (f == AdFormat::Mrec) mrecView_.visible = false;
    }
}

double LocalAdService::PredictedEcpm(AdFormat format) const {
    const Slot& s = SlotOf(format);
    if (!s.loaded) return 0;
    switch (format) {
        case AdFormat::Interstitial: return s.precache ? 0.8 : 3.0;
        case AdFormat::RewardedVideo: return s.precache ? 2.0 : 8.0;
        case AdFormat::Banner: return s.precache ? 0.2 : 0.5;
        case AdFormat::Mrec: return s.precache ? 0.4 : 1.0;
    }
    return 0;
}

std::string LocalAdService::RewardParametersJson(const std::string& placement) const {
    if (placement != kDefaultPlacement) return nlohmann::json{{"amount", 0}, {"currency", ""}}.dump();
    return nlohmann::json{{"amount", 1}, {"currency", "skip"}}.dump();
}

// Tick calls this when the countdown ends. Finished is raised before closed, and closed carries
// true, so a listener has the reward before it learns that the video is gone.
bool LocalAdService::FinishVideo() {
    if (screen_ != AdScreen::RewardedVideo) return false;
    Post([](AdEvents& e) {
        e.rewardedVideoFinished.Raise(1.0, "skip");
        e.rewardedVideoClosed.Raise(true);
    });
    EndFullScreen(AdFormat::RewardedVideo);
    return true;
}

// Leaving early raises closed with false and no finished event, so no reward is given.
bool LocalAdService::CloseVideo() {
    if (screen_ != AdScreen::RewardedVideo) return false;
    Post([](AdEvents& e) { e.rewardedVideoClosed.Raise(false); });
    EndFullScreen(AdFormat::RewardedVideo);
    return true;
}

bool LocalAdService::CloseInterstitial() {
    // The control shows only for an interstitial that has been open for closeDelay, so this one
    // test also rejects an empty screen and a video.
    if (!CloseControlShown()) return false;
    Post([](AdEvents& e) { e.interstitialClosed.Raise(); });
    EndFullScreen(AdFormat::Interstitial);
    return true;
}

void LocalAdService::EndFullScreen(AdFormat format) {
    screen_ = AdScreen::None;
    onScreenFor_ = 0;
    // The slot may already be loaded or loading if a precache advertisement was shown before its
    // full one arrived; starting again would throw that progress away.
    if (IsAutoCacheEnabled(format) && SlotOf(format).phase == Phase::Idle && !SlotOf(format).loaded)
        StartLoading(format);
}

double LocalAdService::VideoRemaining() const {
    if (screen_ != AdScreen::RewardedVideo) return 0;
    return std::max(0.0, timings.videoLength - onScreenFor_);
}

// A full-screen advertisement takes the tap ahead of a banner. Strip and banner view share one
// event, and a tap on the Mrec view is not reported.
bool LocalAdService::Click() {
    if (screen_ == AdScreen::Interstitial) {
        Post([](AdEvents& e) { e.interstitialClicked.Raise(); });
        return true;
    }
    if (screen_ == AdScreen::RewardedVideo) {
        Post([](AdEvents& e) { e.rewardedVideoClicked.Raise(); });
        return true;
    }
    if (strip_.visible || bannerView_.visible) {
        Post([](AdEvents& e) { e.bannerClicked.Raise(); });
        return true;
    }
    return false;
}

void LocalAdService::Tick(double realSeconds) {
    // Loads go on while an advertisement is on screen.
    for (AdFormat f : kEveryAdFormat)
        if (IsInitialized(f)) Step(f, realSeconds);
    if (screen_ == AdScreen::None) return;
    onScreenFor_ += realSeconds;
    // The small tolerance lets a sum of frame times that falls just short of videoLength through
    // rounding still end the video on that frame.
    if (screen_ == AdScreen::RewardedVideo && onScreenFor_ + 1e-9 >= timings.videoLength) FinishVideo();
}

void LocalAdService::StartLoading(AdFormat format) {
    // With no network left for the format the slot stays idle, so a later Cache call can try
    // again.
    if (Networks(format).empty()) {
        PostFailedToLoad(format);
        return;
    }
    Slot& s = SlotOf(format);
    s.phase = Phase::Precache;
    s.timer = timings.precacheDelay;
}

// At most one phase completes per call, and the next timer starts in full. With the default
// timings, a single step of 5 s brings the precache advertisement only, and the full one needs 2 s
// more.
void LocalAdService::Step(AdFormat format, double dt) {
    Slot& s = SlotOf(format);
    // Banners do not age out because their refresh replaces them.
    if (s.loaded && format != AdFormat::Banner) {
        s.age += dt;
        if (s.age >= timings.expiry) {
            // The slot is emptied before StartLoading, which sets only the phase and timer and
            // would otherwise leave the expired advertisement showable.
            s = Slot{};
            PostExpired(format);
            if (IsAutoCacheEnabled(format)) StartLoading(format);
            return;
        }
    }
    if (s.phase == Phase::Idle) return;
    s.timer -= dt;
    if (s.timer > 1e-9) return;
    switch (s.phase) {
        case Phase::Precache:
            Arrive(format, true);
            s.phase = Phase::Full;
            s.timer = timings.fullDelay;
            break;
        case Phase::Full:
        case Phase::Refresh:
            Arrive(format, false);
            // Banners keep rotating; the other formats wait to be shown.
            s.phase = format == AdFormat::Banner ? Phase::Refresh : Phase::Idle;
            // Only a banner uses this timer; the other formats are idle now, and StartLoading sets
            // a new one.
            s.timer = timings.bannerRefresh;
            break;
        case Phase::Idle:
            break;
    }
}

void LocalAdService::Arrive(AdFormat format, bool precache) {
    Slot& s = SlotOf(format);
    s.loaded = true;
    s.precache = precache;
    // The full advertisement replacing a precache one starts its own wait, so expiry counts from
    // the latest arrival.
    s.age = 0;
    PostLoaded(format, precache);
}

void LocalAdService::PostShownAndEarned(AdFormat format, const std::string& placement) {
    // The prediction is a price per thousand showings, so a full interstitial at 3.0 earns 0.003
    // for this one.
    AdRevenue revenue{"house", format, placement, PredictedEcpm(format) / 1000.0};
    PostShown(format);
    Post([revenue](AdEvents& e) { e.revenueReceived.Raise(revenue); });
}

std::string LocalAdService::Status() const {
    std::ostringstream s;
    s << "ad screen=";
    switch (screen_) {
        case AdScreen::None: s << "none"; break;
        case AdScreen::Interstitial:
            s << "interstitial" << (CloseControlShown() ? "(closable)" : "");
            break;
        case AdScreen::RewardedVideo: s << "video(" << VideoRemaining() << "s left)"; break;
    }
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::RewardedVideo, AdFormat::Banner}) {
        const Slot& slot = SlotOf(f);
        s << ' ' << (f == AdFormat::RewardedVideo ? "video" : FormatName(f)) << '=';
        // The first match wins: a slot holding a precache advertisement reads "precache" even
        // while the full one is loading.
        if (!IsInitialized(f))
            s << "off";
        else if (slot.loaded)
            s << (slot.precache ? "precache" : "loaded");
        else
            s << (slot.phase == Phase::Idle ? "empty" : "loading");
    }
    s << " strip=" << (strip_.visible ? EdgeName(strip_.edge) : "hidden");
    return s.str();
}

}  // namespace dh
