#pragma once
#include <string>

namespace dh {

// What the menu's quality slider (0 to 5) buys. Level 0 is for a weak phone, 5 for a desktop; a
// phone's GPU is fill-rate bound, so the render scale is the big lever, then the torch's shadow
// and the number of lamps that light each surface. The interface is always drawn at the window's
// full resolution.
struct RenderQuality {
    float renderScale = 1;  // the world's pixels per window pixel, along each axis
    int maxLights = 4;      // lamps lighting one surface, besides the torch
    int shadowSize = 0;     // the torch's shadow map, texels along a side; 0: no shadow
    int shadowTaps = 0;     // filtered samples per pixel that soften the shadow's edge
    bool lampHighlights = false;  // lamps leave a specular glint (the torch always does)
    float grain = 0.05f;
    // Lamps, fog and the torch's reach worked out per vertex of finer meshes; a pixel keeps its
    // surface, the torch's pool and its shadow. Off: every pixel works out all of its light.
    bool vertexLighting = false;

    static constexpr int kLowest = 0;
    static constexpr int kHighest = 5;

    static RenderQuality Level(int level);

    // The level a first start picks for a screen of this many pixels: the best one whose world
    // fits the fill a mid-range phone keeps up at 60 frames a second, at most level 2. The
    // levels above are for whoever chooses them.
    static int DefaultLevelFor(int screenWidth, int screenHeight);

    // What the level changes, for the settings panel: "Resolution 80% · shadow 1024 · 4 lamps".
    static std::string Describe(int level);
};

}  // namespace dh
