#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/Widgets.h"

namespace dh {

namespace {

UIRect::Insets safeInsets;

// The canvas keeps its aspect: it fits the screen along the tighter side.
float ScaleOf(Vector2 reference, Vector2 screenSize) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

float DivideOrZero(float a, float b) { return b == 0 ? 0 : a / b; }

Vector2 HalfSize(const UIRect& rect) {
    Vector2 half(rect.size.x * rect.transform->localScale.x * 0.5f, rect.size.y * rect.transform->localScale.y * 0.5f);
    // A mirrored element (negative scale) still covers a proper rectangle.
    return {std::fabs(half.x), std::fabs(half.y)};
}

// Along one axis: where an extent [low, high] (reference pixels from the canvas's centre) lands,
// in screen pixels from the screen's centre. `refHalf` and `half` are the half extents of the
// reference and of the screen, `insetLow` and `insetHigh` the safe-area insets at either end.
struct Span {
    float low, high;
};

Span FitAxis(float low, float high, float refHalf, float half, float scale, float insetLow, float insetHigh) {
    constexpr float kEdge = 1;  // reference pixels: this close counts as touching
    const bool toLow = low <= -refHalf + kEdge, toHigh = high >= refHalf - kEdge;
    const float lo = low * scale, hi = high * scale;
    const float third = refHalf / 3;
    // How far the screen's edges (and its safe edges) lie beyond the reference's.
    const float edgeLow = half - refHalf * scale, edgeHigh = edgeLow;
    const float safeLow = edgeLow - insetLow, safeHigh = edgeHigh - insetHigh;
    if (toLow && toHigh) return {-half, half};
    if (toHigh) return std::fabs(low) <= third ? Span{lo, half} : Span{lo + edgeHigh, hi + edgeHigh};
    if (toLow) return std::fabs(high) <= third ? Span{-half, hi} : Span{lo - edgeLow, hi - edgeLow};
    float centre = (low + high) * 0.5f;
    if (centre > third) return {lo + safeHigh, hi + safeHigh};
    if (centre < -third) return {lo - safeLow, hi - safeLow};
    return {lo, hi};
}

// Where an object sits on the screen: its offset from the canvas's centre in reference pixels,
// the canvas's reference and scale, and its anchor group's displacement in screen pixels.
struct Placement {
    Vector2 offset{0, 0};
    Vector2 reference = Canvas{}.referenceResolution;
    float scale = 1;
    Vector2 shift{0, 0};
    bool stretched = false;  // the object is its group's rectangle, which the anchoring resized
    UIRect::ScreenRect rect;  // when stretched
};

// An element's offset from its parent's centre, turned with the parent: a clock hand's needle
// swings round the hand's pivot.
Vector2 StepFromParent(const GameObject& o) {
    Vector3 local = o.transform.localPosition;
    if (const GameObject* parent = o.Parent()) local = parent->transform.Rotation() * local;
    return {local.x, local.y};
}

// Whether an extent (reference pixels from the canvas's centre) reaches a reference edge.
bool TouchesEdge(Vector2 low, Vector2 high, Vector2 refHalf) {
    constexpr float kEdge = 1;
    return low.x <= -refHalf.x + kEdge || high.x >= refHalf.x - kEdge || low.y <= -refHalf.y + kEdge ||
           high.y >= refHalf.y - kEdge;
}

Placement PlacementOf(const GameObject& object, Vector2 screen) {
    Placement p;
    // The path from the canvas down to the object, and each one's offset from the canvas's centre.
    std::vector<const GameObject*> path;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            p.reference = canvas->referenceResolution;
            break;
        }
        path.push_back(o);
    }
    p.scale = ScaleOf(p.reference, screen);
    const Vector2 refHalf = p.reference * 0.5f, screenHalf = screen * 0.5f;
    // The group: from the canvas down, the first element with a rectangle that reaches no edge of
    // the reference (one that does stretches to the screen's edges, and its children anchor on
    // their own, as a button on the look area does); else the object itself.
    const GameObject* group = nullptr;
    Vector2 groupOffset{0, 0}, half{0, 0};
    Vector2 offset{0, 0};
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const GameObject* o = *it;
        offset += StepFromParent(*o);
        const UIRect* rect = o->GetComponent<UIRect>();
        if (!rect && o != &object) continue;
        Vector2 h = rect ? HalfSize(*rect) : Vector2(0, 0);
        if (o == &object || !TouchesEdge(offset - h, offset + h, refHalf)) {
            group = o;
            groupOffset = offset;
            half = h;
            break;
        }
    }
    p.offset = offset;
    // The object's offset is the group's plus the path below it.
    if (group != &object) {
        Vector2 below{0, 0};
        for (const GameObject* o = &object; o != group; o = o->Parent())
            below += StepFromParent(*o);
        p.offset = groupOffset + below;
    }
    Span x = FitAxis(groupOffset.x - half.x, groupOffset.x + half.x, refHalf.x, screenHalf.x, p.scale, safeInsets.left,
                     safeInsets.right);
    Span y = FitAxis(groupOffset.y - half.y, groupOffset.y + half.y, refHalf.y, screenHalf.y, p.scale,
                     safeInsets.bottom, safeInsets.top);
    p.shift = Vector2((x.low + x.high) * 0.5f, (y.low + y.high) * 0.5f) - groupOffset * p.scale;
    if (group == &object && object.GetComponent<UIRect>()) {
        p.stretched = true;
        p.rect = {screenHalf + Vector2(x.low, y.low), screenHalf + Vector2(x.high, y.high)};
    }
    return p;
}

}  // namespace

void UIRect::SetSafeInsets(Insets insets) { safeInsets = insets; }

UIRect::Insets UIRect::SafeInsets() { return safeInsets; }

Vector2 UIRect::CentreOnScreen(const GameObject& object, Vector2 screenSize) {
    Placement p = PlacementOf(object, screenSize);
    return screenSize * 0.5f + p.offset * p.scale + p.shift;
}

UIRect::ScreenRect UIRect::OnScreen(Vector2 screenSize) const {
    if (!gameObject) throw std::logic_error("a UIRect that belongs to no object has no place on screen");
    Placement p = PlacementOf(*gameObject, screenSize);
    if (p.stretched) return p.rect;
    Vector2 centre = screenSize * 0.5f + p.offset * p.scale + p.shift;
    Vector2 half = HalfSize(*this) * p.scale;
    return {centre - half, centre + half};
}

Vector2 UIRect::ScreenToLocal(Vector2 screenPoint, Vector2 screenSize) const {
    if (!gameObject) throw std::logic_error("a UIRect that belongs to no object has no place on screen");
    Placement p = PlacementOf(*gameObject, screenSize);
    Vector2 centre = p.stretched ? p.rect.Center() : screenSize * 0.5f + p.offset * p.scale + p.shift;
    Vector2 fromCentre = screenPoint - centre;
    return {DivideOrZero(fromCentre.x, p.scale * transform->localScale.x),
            DivideOrZero(fromCentre.y, p.scale * transform->localScale.y)};
}

const ComponentType<UIRect> uiRectType{"UIRect", {Field("size", &UIRect::size)}};

}  // namespace dh
