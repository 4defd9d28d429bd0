#pragma once
#include "app/render/UiBatch.h"
#include "engine/math/Vector2.h"

namespace dh {

class Font;
class Scene;

// Every canvas of the scene as shapes and texts, in scene order (later objects on top, as the
// pointer hit test sees them): images with their sprite's shape and colour, slider fills and
// knobs, and texts. No GL: the interface renderer draws what it collects.
class UiScenePass {
public:
    // Appends the scene's interface on a screen of the given size to `out`. `font` lays out the
    // buttons' labels; texts are collected only with `texts` (the renderer has the font's atlas).
    void Collect(const Scene& scene, Vector2 screen, const Font* font, bool texts, UiBatch& out);
};

}  // namespace dh
