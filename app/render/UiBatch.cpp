/*
 * Gathers interface shapes and text as triangles in one vertex array, four floats a vertex:
 * position, then texture coordinates. Each accepted call appends its vertices and one item saying
 * where they start, how many there are and how they look, so items stay in call order. The result
 * tells whether anything was added.
 */
#include "app/render/UiBatch.h"

#include <cmath>
#include <iterator>

namespace dh {

bool UiBatch::Shape(const UIRect::ScreenRect& r, Color color, const UiShapeStyle& style) {
    // A clear fill with a visible border still counts.
    if (color.a <= 0.001f && style.borderColor.a <= 0.001f) return false;
    float v[] = {r.min.x, r.min.y, 0, 0, r.max.x, r.min.y, 1, 0, r.max.x, r.max.y, 1, 1,
                 r.min.x, r.min.y, 0, 0, r.max.x, r.max.y, 1, 1, r.min.x, r.max.y, 0, 1};
    if (style.angle != 0) {
        // The corners turn; the shape's coordinates go with them, so rounded ends stay round.
        const Vector2 c = r.Center();
        // A quarter turn (cs 0, sn 1) takes a corner 10 to the right of the centre to 10 along +y.
        const float cs = std::cos(style.angle), sn = std::sin(style.angle);
        for (std::size_t i = 0; i < std::size(v); i += 4) {
            const float x = v[i] - c.x, y = v[i + 1] - c.y;
            v[i] = c.x + x * cs - y * sn;
            v[i + 1] = c.y + x * sn + y * cs;
        }
    }
    Item item;
    // Counted in vertices and read before the insert: after one shape's 24 floats, the next item
    // starts at 6.
    item.first = static_cast<int>(vertices_.size() / 4);
    item.count = static_cast<int>(std::size(v) / 4);
    item.style = style;
    item.color = color;
    // The size before turning, matching the texture coordinates, which do not turn either.
    item.size = r.Size();
    vertices_.insert(vertices_.end(), std::begin(v), std::end(v));
    items_.push_back(item);
    return true;
}

bool UiBatch::Text(const std::vector<Font::GlyphQuad>& glyphs, Color color) {
    if (glyphs.empty()) return false;
    Item item;
    item.first = static_cast<int>(vertices_.size() / 4);
    item.count = static_cast<int>(glyphs.size() * 6);
    item.color = color;
    item.text = true;
    for (const Font::GlyphQuad& q : glyphs) {
        const float quad[] = {q.x0, q.y0, q.u0, q.v0, q.x1, q.y0, q.u1, q.v0, q.x1, q.y1, q.u1, q.v1,
                              q.x0, q.y0, q.u0, q.v0, q.x1, q.y1, q.u1, q.v1, q.x0, q.y1, q.u0, q.v1};
        vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
    }
    items_.push_back(item);
    return true;
}

}  // namespace dh
