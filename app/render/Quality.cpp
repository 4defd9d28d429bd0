#include "app/render/Quality.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

// The world's pixels a first start allows: what a mid-range phone's GPU fills with this renderer
// at 60 frames a second, with room for the interface.
constexpr double kDefaultPixelBudget = 1.1e6;
// Level 2 already has the torch's shadow; level 3's larger world and softer shadow cost a third
// more per frame, which is the player's to choose.
constexpr int kHighestDefault = 2;

}  // namespace

RenderQuality RenderQuality::Level(int level) {
    // scale, lamps, shadow map, taps, lamp highlights, grain, light per vertex
    static const RenderQuality levels[] = {
        {0.5f, 2, 0, 0, false, 0.07f, true},     // a weak phone: a quarter of the pixels, no shadow
        {0.6f, 3, 0, 0, false, 0.07f, true},
        {0.65f, 4, 512, 1, false, 0.06f, true},  // the torch's shadow from here up, softened by filtering
        {0.75f, 4, 512, 4, false, 0.05f, true},   // the filter's four taps soften a smaller map
        {0.9f, 6, 1024, 4, true, 0.05f, false},  // every pixel lit on its own
        {1.0f, 8, 2048, 8, true, 0.04f, false},  // a desktop
    };
    return levels[std::clamp(level, kLowest, kHighest)];
}

int RenderQuality::DefaultLevelFor(int screenWidth, int screenHeight) {
    double pixels = static_cast<double>(std::max(screenWidth, 1)) * std::max(screenHeight, 1);
    for (int level = kHighestDefault; level > kLowest; --level) {
        double scale = Level(level).renderScale;
        if (pixels * scale * scale <= kDefaultPixelBudget) return level;
    }
    return kLowest;
}

std::string RenderQuality::Describe(int level) {
    RenderQuality q = Level(level);
    std::string text = "Resolution " + std::to_string(static_cast<int>(std::lround(q.renderScale * 100))) + "%";
    text += q.shadowSize > 0 ? " - shadow " + std::to_string(q.shadowSize) : " - no shadow";
    text += " - " + std::to_string(q.maxLights) + " lamps";
    return text;
}

}  // namespace dh
