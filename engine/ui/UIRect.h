#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace dh {

// The rectangle of a UI element. Its centre sits at the object's local position (x, y in the
// canvas's reference pixels) relative to the centre of its parent element, or of the canvas for a
// top-level element; `size` is its width and height in reference pixels. The canvas maps its
// reference resolution onto the screen with the aspect kept, centred.
class UIRect : public Component {
public:
    Vector2 size{100, 100};

    struct ScreenRect {
        Vector2 min, max;  // screen pixels, origin lower-left
        bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
        Vector2 Size() const { return max - min; }
        Vector2 Center() const { return (min + max) * 0.5f; }
    };
    // Where the element is on a screen of the given size.
    ScreenRect OnScreen(Vector2 screenSize) const;
    // A screen point in the element's local reference pixels, relative to its centre.
    Vector2 ScreenToLocal(Vector2 screenPoint, Vector2 screenSize) const;
};

}  // namespace dh
