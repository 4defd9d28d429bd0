#pragma once
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/ui/UIRect.h"

namespace dh {

class AdService;
class LocalAdService;

// Where the offline advertising service's screens sit on a screen of a given size, in screen
// pixels with the origin at the lower-left corner (as the engine's input has them). The drawing
// and the taps both read it, so a control is exactly where it is drawn. Nothing here draws or
// knows a window: any front-end lays its ads out with it.
struct AdLayout {
    using Rect = UIRect::ScreenRect;

    // A full-screen advertisement (interstitial or rewarded video) covers everything: the backdrop
    // is the whole screen, the card sits in its middle, and the close control in the top-right
    // corner once the service offers it.
    bool fullScreen = false;
    bool video = false;
    Rect backdrop;
    Rect card;
    std::optional<Rect> close;
    double videoRemaining = 0;  // seconds of the rewarded countdown
    float videoProgress = 0;    // 0 at the start of the video, 1 at its end

    // The advertisements that share the screen with the game.
    std::optional<Rect> strip;       // the banner along an edge
    std::optional<Rect> bannerView;  // the banner placed as a view
    std::optional<Rect> mrecView;    // the medium rectangle

    float scale = 1;  // screen pixels per layout pixel: the shorter side counts as 720

    // The layout of the offline service's state; nothing (an empty layout) for another service.
    static AdLayout Of(const AdService& service, Vector2 screen);
    static AdLayout Of(const LocalAdService& service, Vector2 screen);

    // What a pointer going down at the point would press.
    enum class Target { None, Backdrop, Card, Close, Banner };
    Target At(Vector2 point) const;
    // Whether the point belongs to an advertisement rather than to the game.
    bool Takes(Vector2 point) const { return At(point) != Target::None; }
};

// A tap (down and up on the same target) acts on the service: the close control closes what is
// on screen (a video closed early earns nothing), the card or a banner counts as a click. False
// when the tap did nothing.
bool TapAd(AdService& service, AdLayout::Target target);

}  // namespace dh
