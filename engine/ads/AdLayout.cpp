/*
 * Turns the offline service's state into screen rectangles, and turns taps on those rectangles
 * back into calls on the service. Of builds a fresh AdLayout from what is showing, At finds the
 * target under a point, and TapAd carries out that target's action. A layout is a snapshot, so it
 * has to be rebuilt after the service's state or the screen size changes. A service that is not a
 * LocalAdService gives an empty layout, and TapAd returns false for it.
 */
#include "engine/ads/AdLayout.h"

#include <algorithm>

#include "engine/ads/LocalAdService.h"

namespace dh {

namespace {

using Rect = AdLayout::Rect;

Rect Centred(Vector2 centre, Vector2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

// The banner view and the medium rectangle take the service's position codes: -1 is the top (or
// the left), -2 the bottom (or the centre, across); other values are pixels from the top-left.
Rect Placed(Vector2 size, int yPosition, int xPosition, Vector2 screen) {
    float x = xPosition == -1 ? 0 : xPosition == -2 ? (screen.x - size.x) / 2 : static_cast<float>(xPosition);
    float top = yPosition == -1 ? 0 : yPosition == -2 ? screen.y - size.y : static_cast<float>(yPosition);
    Vector2 min{x, screen.y - top - size.y};
    return {min, min + size};
}

}  // namespace

AdLayout AdLayout::Of(const AdService& service, Vector2 screen) {
    const auto* local = dynamic_cast<const LocalAdService*>(&service);
    return local ? Of(*local, screen) : AdLayout{};
}

AdLayout AdLayout::Of(const LocalAdService& service, Vector2 screen) {
    AdLayout l;
    // A 1920x1080 screen gives 1080 / 720 = 1.5; the 0.1 floor keeps the scale positive when the
    // screen is tiny or zero.
    l.scale = std::max(0.1f, std::min(screen.x, screen.y) / 720.0f);
    const float s = l.scale;
    const AdScreen on = service.OnScreen();
    if (on != AdScreen::None) {
        l.fullScreen = true;
        l.video = on == AdScreen::RewardedVideo;
        l.backdrop = {{0, 0}, screen};
        // At 1280x720 the width is min(1024, 1000) = 1000 and the height 504.
        l.card = Centred(screen * 0.5f, {std::min(screen.x * 0.8f, 1000 * s), screen.y * 0.7f});
        // A finger-sized control, clear of the screen's edge.
        const float button = std::max(48.0f, 72 * s);
        // Centred wants the middle, hence the half button: at 1280x720 the 72-pixel button centres
        // on (1220, 660), which leaves 24 pixels to the top and right edges.
        Vector2 corner{screen.x - 24 * s - button / 2, screen.y - 24 * s - button / 2};
        if (l.video || service.CloseControlShown()) l.close = Centred(corner, {button, button});
        if (l.video) {
            l.videoRemaining = service.VideoRemaining();
            double length = service.timings.videoLength;
            // With 12 of 30 seconds left this is 1 - 12/30 = 0.6; a zero length counts as finished
            // instead of dividing by zero.
            l.videoProgress = length > 0 ? static_cast<float>(std::clamp(1 - l.videoRemaining / length, 0.0, 1.0)) : 1;
        }
    }
    const LocalAdService::Strip& strip = service.BannerStrip();
    if (strip.visible) {
        const float thick = 64 * s;
        switch (strip.edge) {
            case ShowStyle::BannerTop: l.strip = Rect{{0, screen.y - thick}, screen}; break;
            case ShowStyle::BannerLeft: l.strip = Rect{{0, 0}, {thick, screen.y}}; break;
            case ShowStyle::BannerRight: l.strip = Rect{{screen.x - thick, 0}, screen}; break;
            default: l.strip = Rect{{0, 0}, {screen.x, thick}}; break;
        }
    }
    const LocalAdService::View& banner = service.BannerView();
    if (banner.visible) l.bannerView = Placed(Vector2{640, 90} * s, banner.yPosition, banner.xPosition, screen);
    const LocalAdService::View& mrec = service.MrecView();
    if (mrec.visible) l.mrecView = Placed(Vector2{300, 250} * s, mrec.yPosition, mrec.xPosition, screen);
    return l;
}

AdLayout::Target AdLayout::At(Vector2 point) const {
    // The strip and the views may be filled in at the same time, but they are not tested while a
    // full-screen advertisement is up.
    if (fullScreen) {
        // Nothing under a full-screen advertisement reaches the game.
        if (close && close->Contains(point)) return Target::Close;
        return card.Contains(point) ? Target::Card : Target::Backdrop;
    }
    for (const auto& rect : {strip, bannerView, mrecView})
        if (rect && rect->Contains(point)) return Target::Banner;
    return Target::None;
}

bool TapAd(AdService& service, AdLayout::Target target) {
    auto* local = dynamic_cast<LocalAdService*>(&service);
    if (!local) return false;
    switch (target) {
        case AdLayout::Target::Close:
            // The service is asked again because the layout's target does not say which kind of
            // advertisement is being closed.
            return local->OnScreen() == AdScreen::RewardedVideo ? local->CloseVideo() : local->CloseInterstitial();
        case AdLayout::Target::Card:
        case AdLayout::Target::Banner: return local->Click();
        // A backdrop tap does nothing, though Takes still keeps it from the game.
        case AdLayout::Target::Backdrop:
        case AdLayout::Target::None: return false;
    }
    return false;
}

}  // namespace dh
