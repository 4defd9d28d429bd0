/*
 * Stands in for an advertising network in tests, holding a small state per format. Calls from the
 * game are written to the journal and answered from that state, while the test's calls change it
 * and post the matching events. A full-screen advertisement occupies screen_ from a successful
 * Show until it is finished or closed.
 */
#include "tests/engine/ScriptedAdService.h"

#include <nlohmann/json.hpp>

#include "engine/ads/AppKey.h"

namespace dh {

namespace {
const char* StyleName(ShowStyle style) {
    switch (style) {
        case ShowStyle::Interstitial: return "interstitial";
        case ShowStyle::RewardedVideo: return "rewarded video";
        case ShowStyle::BannerTop: return "banner top";
        case ShowStyle::BannerBottom: return "banner bottom";
        case ShowStyle::BannerLeft: return "banner left";
        case ShowStyle::BannerRight: return "banner right";
    }
    return "?";
}
}  // namespace

// FormatIndex must stay below 4, the size of formats_.
ScriptedAdService::FormatState& ScriptedAdService::Of(AdFormat format) { return formats_[FormatIndex(format)]; }
const ScriptedAdService::FormatState& ScriptedAdService::Of(AdFormat format) const {
    return formats_[FormatIndex(format)];
}

// The journal gets the masked key, while lastAppKey_ keeps the full one for tests to compare.
void ScriptedAdService::Initialize(const std::string& appKey, AdFormats formats) {
    lastAppKey_ = appKey;
    Note("Initialize " + MaskedAppKey(appKey) + " " + FormatsText(formats));
    // A later call adds its formats to those already initialised and removes none.
    initialized_ |= formats;
}

// Loading plays no part here: a format can be allowed to show while nothing is loaded. Any
// placement but "default" is refused.
bool ScriptedAdService::CanShow(AdFormat format, const std::string& placement) const {
    return IsInitialized(format) && Of(format).canShow && placement == "default";
}

bool ScriptedAdService::Show(ShowStyle style, const std::string& placement) {
    // Noted before the checks, so refused calls appear in the journal too.
    Note(std::string("Show ") + StyleName(style) + " " + placement);
    if (style == ShowStyle::Interstitial || style == ShowStyle::RewardedVideo) {
        AdFormat format = style == ShowStyle::Interstitial ? AdFormat::Interstitial : AdFormat::RewardedVideo;
        if (!IsLoaded(format) || screen_ != AdScreen::None) return false;
        // Showing uses the advertisement up, so the next Show of this format fails until the test
        // loads another.
        Of(format).loaded = false;
        screen_ = style == ShowStyle::Interstitial ? AdScreen::Interstitial : AdScreen::RewardedVideo;
        PostShown(format);
        return true;
    }
    // Banners neither occupy the screen nor use up their load, so they can be shown repeatedly and
    // over a video.
    if (!IsLoaded(AdFormat::Banner)) return false;
    PostShown(AdFormat::Banner);
    return true;
}

bool ScriptedAdService::ShowBannerView(int yPosition, int xPosition, const std::string& placement) {
    Note("ShowBannerView " + std::to_string(yPosition) + " " + std::to_string(xPosition) + " " + placement);
    return IsLoaded(AdFormat::Banner);
}

bool ScriptedAdService::ShowMrecView(int yPosition, int xPosition, const std::string& placement) {
    Note("ShowMrecView " + std::to_string(yPosition) + " " + std::to_string(xPosition) + " " + placement);
    return IsLoaded(AdFormat::Mrec);
}

// Only journalled: nothing becomes loaded until the test says so.
void ScriptedAdService::Cache(AdFormats formats) { Note("Cache " + FormatsText(formats)); }
void ScriptedAdService::Hide(AdFormats formats) { Note("Hide " + FormatsText(formats)); }

void ScriptedAdService::Destroy(AdFormats formats) {
    Note("Destroy " + FormatsText(formats));
    for (AdFormat f : kEveryAdFormat)
        if (Has(formats, f)) Of(f).loaded = false;
}

// The amount and currency agree with what FinishVideo raises. For "default" the text is
// {"amount":1,"currency":"skip","placement":"default"}, as nlohmann sorts the keys.
std::string ScriptedAdService::RewardParametersJson(const std::string& placement) const {
    return nlohmann::json{{"placement", placement}, {"amount", 1}, {"currency", "skip"}}.dump();
}

// The finished event is raised before the closed one, whose true tells the game that the video was
// watched to its end. CloseVideo raises only the closed event, with false.
bool ScriptedAdService::FinishVideo() {
    if (screen_ != AdScreen::RewardedVideo) return false;
    screen_ = AdScreen::None;
    Post([](AdEvents& e) {
        e.rewardedVideoFinished.Raise(1.0, "skip");
        e.rewardedVideoClosed.Raise(true);
    });
    return true;
}

bool ScriptedAdService::CloseVideo() {
    if (screen_ != AdScreen::RewardedVideo) return false;
    screen_ = AdScreen::None;
    Post([](AdEvents& e) { e.rewardedVideoClosed.Raise(false); });
    return true;
}

bool ScriptedAdService::CloseInterstitial() {
    if (screen_ != AdScreen::Interstitial) return false;
    screen_ = AdScreen::None;
    Post([](AdEvents& e) { e.interstitialClosed.Raise(); });
    return true;
}

std::string ScriptedAdService::Status() const {
    std::string screen = screen_ == AdScreen::None           ? "none"
                         : screen_ == AdScreen::Interstitial ? "interstitial"
                                                             : "video";
    return "ad screen=" + screen + " (scripted)";
}

// The state is set before the event is posted, so a handler that asks IsLoaded gets true.
void ScriptedAdService::Load(AdFormat format, bool precache, double ecpm) {
    FormatState& s = Of(format);
    s.loaded = true;
    s.precache = precache;
    s.ecpm = ecpm;
    PostLoaded(format, precache);
}

void ScriptedAdService::SetLoaded(AdFormat format, bool loaded, bool precache) {
    Of(format).loaded = loaded;
    Of(format).precache = precache;
}

void ScriptedAdService::RaiseInitialized(std::vector<std::string> errors) {
    // The errors are copied into the lambda, so they outlive this call if the event is delivered
    // later.
    Post([errors](AdEvents& e) { e.initialized.Raise(errors); });
}

void ScriptedAdService::FailToLoad(AdFormat format) {
    // The precache flag may stay set, but IsPrecache also requires loaded and so answers false.
    Of(format).loaded = false;
    PostFailedToLoad(format);
}

void ScriptedAdService::Expire(AdFormat format) {
    Of(format).loaded = false;
    PostExpired(format);
}

// Matches only at the start of an entry. "Show" also finds ShowBannerView and ShowMrecView, while
// "Show " with the space finds Show alone.
std::vector<std::string> ScriptedAdService::JournalOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& j : journal_)
        if (j.rfind(prefix, 0) == 0) out.push_back(j);
    return out;
}

}  // namespace dh
