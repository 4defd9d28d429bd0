#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace dh {

// How long the offline service takes for things, in real seconds (the pause does not stop it).
struct LocalAdTimings {
    double precacheDelay = 1.0;   // from the start of a load to the quick, cheap precache advertisement
    double fullDelay = 2.0;       // from the precache advertisement to the full one that replaces it
    double bannerRefresh = 30.0;  // a loaded banner is replaced by a fresh one this often
    double closeDelay = 3.0;      // the interstitial's close control appears this long after it opens
    double videoLength = 5.0;     // a rewarded video's countdown
    double expiry = 1800.0;       // an interstitial or video left unshown this long expires
};

// The advertising service the game runs with: offline, serving its own house advertisements. It
// is a model (states and timings); a front-end draws the interstitial with its close control, the
// video with its countdown, the banner strip and the views.
//
// A load passes through a precache advertisement before the full one arrives; automatic caching
// starts a load when a format is initialised and again after its advertisement was shown and
// closed or has expired.
class LocalAdService : public AdService {
public:
    explicit LocalAdService(Preferences* prefs, LocalAdTimings timings = {});

    void Initialize(const std::string& appKey, AdFormats formats) override;
    bool IsInitialized(AdFormat format) const override { return Has(initialized_, format); }
    bool IsLoaded(AdFormat format) const override { return SlotOf(format).loaded; }
    bool IsPrecache(AdFormat format) const override;
    bool CanShow(AdFormat format, const std::string& placement) const override;
    bool Show(ShowStyle style, const std::string& placement) override;
    bool ShowBannerView(int yPosition, int xPosition, const std::string& placement) override;
    bool ShowMrecView(int yPosition, int xPosition, const std::string& placement) override;
    void Cache(AdFormats formats) override;
    void Hide(AdFormats formats) override;
    void HideBannerView() override { bannerView_.visible = false; }
    void HideMrecView() override { mrecView_.visible = false; }
    void Destroy(AdFormats formats) override;

    double PredictedEcpm(AdFormat format) const override;
    std::string RewardParametersJson(const std::string& placement) const override;
    std::string NativeVersion() const override { return "darkhouse-local 1.0"; }
    long SegmentId() const override { return 0; }

    AdScreen OnScreen() const override { return screen_; }
    bool FinishVideo() override;
    bool CloseVideo() override;
    bool CloseInterstitial() override;
    std::string Status() const override;
    void Tick(double realSeconds) override;

    // What the front-end draws.
    struct Strip {
        bool visible = false;
        ShowStyle edge = ShowStyle::BannerBottom;
    };
    struct View {
        bool visible = false;
        int yPosition = 0;
        int xPosition = 0;
    };
    const Strip& BannerStrip() const { return strip_; }
    const View& BannerView() const { return bannerView_; }
    const View& MrecView() const { return mrecView_; }
    bool CloseControlShown() const { return screen_ == AdScreen::Interstitial && onScreenFor_ >= timings.closeDelay; }
    double VideoRemaining() const;
    // A tap on the advertisement on screen, or on the banner: the clicked event.
    bool Click();

    LocalAdTimings timings;

protected:
    std::vector<std::string> AllNetworks(AdFormat) const override { return {"house"}; }

private:
    enum class Phase { Idle, Precache, Full, Refresh };
    struct Slot {
        Phase phase = Phase::Idle;
        double timer = 0;  // until the phase's load completes
        bool loaded = false;
        bool precache = false;
        double age = 0;  // how long the loaded advertisement has waited
    };
    Slot& SlotOf(AdFormat format);
    const Slot& SlotOf(AdFormat format) const;
    void StartLoading(AdFormat format);
    void Step(AdFormat format, double dt);
    void Arrive(AdFormat format, bool precache);
    // The shown event and the revenue it earned.
    void PostShownAndEarned(AdFormat format, const std::string& placement);
    bool ShowFullScreen(AdFormat format, const std::string& placement);
    void EndFullScreen(AdFormat format);

    AdFormats initialized_ = 0;
    std::array<Slot, 4> slots_{};
    AdScreen screen_ = AdScreen::None;
    double onScreenFor_ = 0;
    Strip strip_;
    View bannerView_;
    View mrecView_;
};

}  // namespace dh
