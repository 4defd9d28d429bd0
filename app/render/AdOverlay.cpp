/*
 * Works out one AdLayout from the service and the screen on each call, then paints whatever that
 * layout holds. Draw returns before touching the renderer when there is nothing to show; otherwise
 * every shape and text goes out between Begin and End. Later shapes cover earlier ones, so the
 * order of the calls is the stacking order. The helpers keep no state and multiply their fixed
 * sizes by the layout's scale.
 */
#include "app/render/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/ads/AdLayout.h"
#include "app/render/UiRenderer.h"

namespace dh {

namespace {

using Rect = AdLayout::Rect;

const Color kBackdrop{0.02f, 0.02f, 0.03f, 1};
const Color kCard{0.86f, 0.82f, 0.74f, 1};
const Color kInk{0.12f, 0.1f, 0.09f, 1};
const Color kVideo{0.2f, 0.22f, 0.3f, 1};
const Color kPale{0.92f, 0.9f, 0.85f, 1};
const Color kAccent{0.62f, 0.14f, 0.1f, 1};

UiRenderer::ShapeStyle Rounded(float radius) {
    UiRenderer::ShapeStyle s;
    s.radius = radius;
    return s;
}

void CloseControl(UiRenderer& ui, const Rect& r, float s) {
    UiRenderer::ShapeStyle round;
    round.shape = 1;
    round.border = 3 * s;
    round.borderColor = kPale;
    ui.Shape(r, {0.1f, 0.1f, 0.12f, 0.92f}, round);
    ui.TextAt("X", r.Size().y * 0.5f, kPale, r.Center(), 0);
}

void Banner(UiRenderer& ui, const Rect& r, float s) {
    ui.Shape(r, kCard, Rounded(6 * s));
    // The letters take 40% of the banner's height up to a cap: at scale 1 a banner 50 high gets
    // size 20, one 100 high gets 32 rather than 40.
    ui.TextAt("Advertisement", std::min(r.Size().y * 0.4f, 32 * s), kInk, r.Center(), r.Size().x);
}

void Interstitial(UiRenderer& ui, const AdLayout& l) {
    const float s = l.scale;
    ui.Shape(l.card, kCard, Rounded(18 * s));
    Vector2 c = l.card.Center();
    ui.TextAt("Advertisement", 64 * s, kInk, c + Vector2(0, 60 * s), l.card.Size().x * 0.9f);
    ui.TextAt("Tap to learn more", 32 * s, kAccent, c - Vector2(0, 40 * s), l.card.Size().x * 0.9f);
}

void Video(UiRenderer& ui, const AdLayout& l) {
    const float s = l.scale;
    ui.Shape(l.card, kVideo, Rounded(18 * s));
    Vector2 c = l.card.Center();
    // Rounds up, so 4.2 seconds left reads 5. The small subtraction keeps a remainder a hair above
    // a whole number, such as 5.0000005, from showing 6.
    int seconds = static_cast<int>(std::ceil(l.videoRemaining - 1e-6));
    ui.TextAt(std::to_string(seconds), 160 * s, kPale, c + Vector2(0, 40 * s), 0);
    ui.TextAt("Reward in " + std::to_string(seconds) + " s", 32 * s, kPale, c - Vector2(0, 80 * s),
              l.card.Size().x * 0.9f);
    // The countdown's bar along the card's foot.
    Rect bar{{l.card.min.x + 40 * s, l.card.min.y + 36 * s}, {l.card.max.x - 40 * s, l.card.min.y + 52 * s}};
    ui.Shape(bar, {0.3f, 0.28f, 0.26f, 1}, Rounded(8 * s));
    Rect done = bar;
    // A progress of 0.25 on a bar 400 wide ends the fill 100 from its left edge.
    done.max.x = bar.min.x + bar.Size().x * l.videoProgress;
    // With no progress the fill has no width, so no shape is sent for it.
    if (done.max.x > done.min.x) ui.Shape(done, kAccent, Rounded(8 * s));
}

}  // namespace

void AdOverlay::Draw(UiRenderer& ui, const AdService& service, Vector2 screen) {
    AdLayout l = AdLayout::Of(service, screen);
    if (!l.fullScreen && !l.strip && !l.bannerView && !l.mrecView) return;
    ui.Begin(screen);
    for (const auto& rect : {l.strip, l.bannerView, l.mrecView})
        if (rect) Banner(ui, *rect, l.scale);
    if (l.fullScreen) {
        // Painted after the banners, so a full-screen ad hides them where the backdrop reaches.
        ui.Shape(l.backdrop, kBackdrop, {});
        if (l.video) Video(ui, l);
        else Interstitial(ui, l);
        // Last of all, so neither the card nor its text can cover the control.
        if (l.close) CloseControl(ui, *l.close, l.scale);
    }
    ui.End();
}

}  // namespace dh
