#include "engine/ui/UIRect.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/Widgets.h"

namespace dh {

namespace {

// The element's centre relative to its canvas's centre, in reference pixels, and the reference
// resolution of that canvas (the default one for an element outside any canvas).
struct Placement {
    Vector2 offset{0, 0};
    Vector2 reference = Canvas{}.referenceResolution;
};

Placement PlacementOf(const UIRect& rect) {
    if (!rect.gameObject) throw std::logic_error("a UIRect that belongs to no object has no place on screen");
    Placement p;
    for (const GameObject* o = rect.gameObject; o; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            p.reference = canvas->referenceResolution;
            break;
        }
        p.offset += Vector2(o->transform.localPosition.x, o->transform.localPosition.y);
    }
    return p;
}

// The canvas keeps its aspect: it fits the screen along the tighter side.
float ScaleOf(Vector2 reference, Vector2 screenSize) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

float DivideOrZero(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

UIRect::ScreenRect UIRect::OnScreen(Vector2 screenSize) const {
    Placement p = PlacementOf(*this);
    float scale = ScaleOf(p.reference, screenSize);
    Vector2 centre = screenSize * 0.5f + p.offset * scale;
    Vector2 half(size.x * transform->localScale.x * scale * 0.5f, size.y * transform->localScale.y * scale * 0.5f);
    // A mirrored element (negative scale) still covers a proper rectangle.
    half = Vector2(half.x < 0 ? -half.x : half.x, half.y < 0 ? -half.y : half.y);
    return {centre - half, centre + half};
}

Vector2 UIRect::ScreenToLocal(Vector2 screenPoint, Vector2 screenSize) const {
    Placement p = PlacementOf(*this);
    float scale = ScaleOf(p.reference, screenSize);
    Vector2 fromCentre = screenPoint - screenSize * 0.5f - p.offset * scale;
    return {DivideOrZero(fromCentre.x, scale * transform->localScale.x),
            DivideOrZero(fromCentre.y, scale * transform->localScale.y)};
}

const ComponentType<UIRect> uiRectType{"UIRect", {Field("size", &UIRect::size)}};

}  // namespace dh
