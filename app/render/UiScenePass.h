#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/Font.h"
#include "app/render/HierarchyWalk.h"
#include "app/render/UiBatch.h"
#include "engine/math/Vector2.h"

namespace dh {

class Canvas;
class Scene;
class Text;

// Every canvas of the scene as shapes and texts, in scene order (later objects on top, as the
// pointer hit test sees them): images with their sprite's shape and colour, slider fills and
// knobs, and texts. No GL: the interface renderer draws what it collects.
class UiScenePass {
public:
    // Appends the scene's interface on a screen of the given size to `out`. `font` lays out the
    // buttons' labels; texts are collected only with `texts` (the renderer has the font's atlas).
    void Collect(const Scene& scene, Vector2 screen, const Font* font, bool texts, UiBatch& out);

private:
    // A text's glyphs as last laid out, and everything they were laid out from: most texts stay
    // the same from frame to frame, and laying one out again (lines broken word by word, every
    // line decoded and measured) is most of what a text costs.
    struct LaidText {
        const Font* font = nullptr;
        std::string text;
        float pixelSize = 0, maxWidth = 0;
        Vector2 centre{0, 0};
        bool flushLeft = false;
        std::vector<Font::GlyphQuad> glyphs;
        bool used = false;  // in this frame; the others are dropped at its end
    };
    const std::vector<Font::GlyphQuad>& Glyphs(const Text& text, const Font& font, float pixelSize,
                                                float maxWidth, Vector2 centre);

    // Down the hierarchy: whether an object is active and the canvas it is on.
    struct OnCanvas {
        bool active = false;
        const Canvas* canvas = nullptr;
    };
    HierarchyWalk<OnCanvas> walk_;
    std::unordered_map<const Text*, LaidText> laid_;
};

}  // namespace dh
