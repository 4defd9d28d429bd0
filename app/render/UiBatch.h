#pragma once
#include <cstddef>
#include <vector>

#include "app/render/Font.h"
#include "engine/math/Color.h"
#include "engine/ui/UIRect.h"

namespace dh {

// How a shape of the interface is drawn: its program's kind and the parameters of its maths.
struct UiShapeStyle {
    int shape = 0;  // 0 rect, 1 circle, 2 ring, 3 triangle, 5 vignette, 6 splatter
    float radius = 0, border = 0, thickness = 0;
    Color borderColor = Color::Clear();
    float angle = 0;  // radians, anticlockwise about the rectangle's centre (a clock's hand)
};

// The shapes and texts of one interface pass in screen pixels, in the order they are drawn, with
// every vertex (x, y, u, v) in one array so the pass uploads them at once. No GL in here: the
// layout can be built and measured without a window.
class UiBatch {
public:
    // One shape or text: where its vertices start and how many, and what it is drawn with.
    struct Item {
        int first = 0;
        int count = 0;
        UiShapeStyle style;
        Color color;
        Vector2 size{0, 0};
        bool text = false;
    };

    void Clear() {
        vertices_.clear();
        items_.clear();
    }
    // False when there is nothing to see (no colour and no border).
    bool Shape(const UIRect::ScreenRect& rect, Color color, const UiShapeStyle& style);
    // A text's glyphs as the font laid them out; false when there are none.
    bool Text(const std::vector<Font::GlyphQuad>& glyphs, Color color);

    bool Empty() const { return items_.empty(); }
    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<Item>& Items() const { return items_; }

private:
    std::vector<float> vertices_;
    std::vector<Item> items_;
};

}  // namespace dh
