#pragma once
#include <algorithm>

namespace dh {

// What the menu's quality slider (0 to 5) buys: how sharp the world is drawn and how many lamps
// light each surface. The interface is always drawn at the window's full resolution.
struct RenderQuality {
    float renderScale = 1;
    int maxLights = 8;
    float grain = 0.05f;

    static constexpr int kLowest = 0;
    static constexpr int kHighest = 5;
    static constexpr int kDefault = 3;

    static RenderQuality Level(int level) {
        static constexpr RenderQuality levels[] = {
            {0.5f, 2, 0.07f}, {0.6f, 3, 0.07f}, {0.75f, 4, 0.06f}, {0.85f, 6, 0.05f}, {1.0f, 8, 0.05f}, {1.0f, 8, 0.04f},
        };
        return levels[std::clamp(level, kLowest, kHighest)];
    }
};

}  // namespace dh
