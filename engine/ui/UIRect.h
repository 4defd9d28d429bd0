#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace dh {

class GameObject;

// The rectangle of a UI element. Its centre sits at the object's local position (x, y in the
// canvas's reference pixels) relative to the centre of its parent element, or of the canvas for a
// top-level element, turned with the parent's rotation (a needle swings round its hand's pivot);
// `size` is its width and height in reference pixels. The renderer draws a turned element turned;
// the hit test keeps its rectangle upright. The canvas maps its
// reference resolution onto the screen with the aspect kept, at the scale that fits it.
//
// A screen of another shape than the reference (a 20:9 phone, a tall window) has room to spare
// along one side. An element whose rectangle reaches a reference edge keeps to that screen edge
// (it stretches to it when its other side lies in the middle third, so the look area covers the
// whole right side, and to both edges when it spans the reference). From the canvas down, the
// first element with a rectangle that reaches no edge anchors its group, along each axis on its
// own: it moves with the edge its centre is nearest to, by thirds, and stays clear of the screen's
// safe-area insets (notches, rounded corners); the middle third stays centred. Its children move
// with it; the children of a stretched element anchor on their own.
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

    // Where the centre of any object of a canvas lands on the screen, by the same anchoring.
    static Vector2 CentreOnScreen(const GameObject& object, Vector2 screenSize);

    // The screen's edges that interface elements keep clear of, in screen pixels; none by
    // default. The front-end sets them (the browser's safe-area insets).
    struct Insets {
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    static void SetSafeInsets(Insets insets);
    static Insets SafeInsets();
};

}  // namespace dh
