/*
 * Works out where an interface element lies in screen pixels. RectOf tries the sources of a
 * rectangle in a fixed order: the element's own UIRect, the canvas itself, a size by kind of
 * control, and last the nearest ancestor that has a rectangle. Sizes written in reference pixels
 * pass through Scale.
 */
#include "app/render/UiLayout.h"

#include <algorithm>

#include "app/render/ComponentKinds.h"
#include "app/render/Font.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"

namespace dh {

const Canvas* UiLayout::CanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const Canvas* c = FirstOf<Canvas>(*o)) return c;
    return nullptr;
}

float UiLayout::Scale(const Canvas& canvas) const {
    Vector2 r = canvas.referenceResolution;
    if (r.x <= 0 || r.y <= 0) return 1;
    // The smaller ratio lets the whole reference fit: 1920 x 1080 on a 2400 x 1080 screen gives
    // min(1.25, 1) = 1.
    return std::min(screen_.x / r.x, screen_.y / r.y);
}

// The canvas's groups anchor to the screen's edges (UIRect), so the canvas covers the screen.
UIRect::ScreenRect UiLayout::CanvasRect(const Canvas&) const { return {Vector2(0, 0), screen_}; }

Vector2 UiLayout::Centre(const GameObject& object) const { return UIRect::CentreOnScreen(object, screen_); }

std::optional<UIRect::ScreenRect> UiLayout::RectOf(const GameObject& object) const {
    // Comes before the canvas lookup, so an element with a UIRect has a rectangle even under no
    // canvas.
    if (const UIRect* rect = FirstOf<UIRect>(object)) return rect->OnScreen(screen_);
    const Canvas* canvas = CanvasOf(object);
    if (!canvas) return std::nullopt;
    if (FirstOf<Canvas>(object)) return CanvasRect(*canvas);
    bool hasImage = FirstOf<Image>(object) != nullptr;
    if (!hasImage && FirstOf<Text>(object)) return std::nullopt;
    float s = Scale(*canvas);
    Vector2 centre = Centre(object);
    if (FirstOf<Slider>(object)) {
        Vector2 half = Vector2(600, 36) * (0.5f * s);
        return UIRect::ScreenRect{centre - half, centre + half};
    }
    if (FirstOf<Button>(object)) {
        float label = 0;
        for (const Transform* child : object.transform.Children())
            if (const Text* t = FirstOf<Text>(*child->gameObject); t && font_)
                label = std::max(label, font_->Measure(t->text, t->fontSize));
        // The label is measured at its unscaled font size and scaled here with the rest. A label
        // 300 wide gives 380, one 200 wide stays at 360.
        Vector2 half = Vector2(std::max(360.0f, label + 80), 96) * (0.5f * s);
        return UIRect::ScreenRect{centre - half, centre + half};
    }
    // The recursion ends because each step starts from a higher ancestor.
    for (const GameObject* p = object.Parent(); p; p = p->Parent())
        if (FirstOf<UIRect>(*p) || FirstOf<Canvas>(*p) || FirstOf<Image>(*p)) return RectOf(*p);
    return CanvasRect(*canvas);
}

}  // namespace dh
