#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace dh {

// An advertising service that does only what its test tells it: the test decides when an
// advertisement has loaded (and whether as precache), whether a placement may show, when a video
// finishes or is closed. Every call the game makes is written to a journal, in order.
class ScriptedAdService : public AdService {
public:
    explicit ScriptedAdService(Preferences* prefs = nullptr) : AdService(prefs) {}

    // Marks the formats initialised; the initialised event waits for RaiseInitialized.
    void Initialize(const std::string& appKey, AdFormats formats) override;
    bool IsInitialized(AdFormat format) const override { return Has(initialized_, format); }
    bool IsLoaded(AdFormat format) const override { return Of(format).loaded; }
    bool IsPrecache(AdFormat format) const override { return Of(format).loaded && Of(format).precache; }
    bool CanShow(AdFormat format, const std::string& placement) const override;
    bool Show(ShowStyle style, const std::string& placement) override;
    bool ShowBannerView(int yPosition, int xPosition, const std::string& placement) override;
    bool ShowMrecView(int yPosition, int xPosition, const std::string& placement) override;
    void Cache(AdFormats formats) override;
    void Hide(AdFormats formats) override;
    void HideBannerView() override { Note("HideBannerView"); }
    void HideMrecView() override { Note("HideMrecView"); }
    void Destroy(AdFormats formats) override;

    double PredictedEcpm(AdFormat format) const override { return Of(format).ecpm; }
    std::string RewardParametersJson(const std::string& placement) const override;
    std::string NativeVersion() const override { return "scripted 0"; }
    long SegmentId() const override { return 7; }

    AdScreen OnScreen() const override { return screen_; }
    bool FinishVideo() override;
    bool CloseVideo() override;
    bool CloseInterstitial() override;
    std::string Status() const override;

    // The test's hands.
    // The format has loaded: the loaded event follows unless it is a precache load and the game
    // has not asked for those.
    void Load(AdFormat format, bool precache = false, double ecpm = 1.5);
    // Changes the state without any event.
    void SetLoaded(AdFormat format, bool loaded, bool precache = false);
    void SetCanShow(AdFormat format, bool canShow) { Of(format).canShow = canShow; }
    void SetNetworks(AdFormat format, std::vector<std::string> networks) { Of(format).networks = std::move(networks); }
    void RaiseInitialized(std::vector<std::string> errors = {});
    void FailToLoad(AdFormat format);
    void Expire(AdFormat format);

    const std::vector<std::string>& Journal() const { return journal_; }
    // The journal's entries that start with the text.
    std::vector<std::string> JournalOf(const std::string& prefix) const;
    void ClearJournal() { journal_.clear(); }
    const std::string& LastAppKey() const { return lastAppKey_; }

protected:
    void Note(std::string call) override { journal_.push_back(std::move(call)); }
    std::vector<std::string> AllNetworks(AdFormat format) const override { return Of(format).networks; }

private:
    struct FormatState {
        bool loaded = false;
        bool precache = false;
        bool canShow = true;
        double ecpm = 0;
        std::vector<std::string> networks{"house"};
    };
    FormatState& Of(AdFormat format);
    const FormatState& Of(AdFormat format) const;

    AdFormats initialized_ = 0;
    std::array<FormatState, 4> formats_{};
    AdScreen screen_ = AdScreen::None;
    std::vector<std::string> journal_;
    std::string lastAppKey_;
};

}  // namespace dh
