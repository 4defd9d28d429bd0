/*
 * Walks the scene's objects once and appends the images, sliders and texts of the active ones on
 * an enabled canvas to a batch. Collect takes an object's activity and canvas from its parent's
 * entry in walk_, or asks the hierarchy when there is none, and gets scale and rectangle from
 * UiLayout. Within one object the image comes first, then the slider, then the text, so a label
 * lies over its own background. Text layouts stay in laid_ from one call to the next for as long
 * as each call uses them.
 */
#include "app/render/UiScenePass.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/render/ComponentKinds.h"
#include "app/render/UiLayout.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/Widgets.h"

namespace dh {

namespace {

// A value of another type, such as a radius written as a string, gives the fallback just as a
// missing key does.
float Number(const nlohmann::json& d, const char* key, float fallback) {
    if (!d.is_object()) return fallback;
    auto it = d.find(key);
    return it != d.end() && it->is_number() ? it->get<float>() : fallback;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Lighter(Color c, float by) {
    return {std::min(1.0f, c.r * by + 0.06f), std::min(1.0f, c.g * by + 0.06f), std::min(1.0f, c.b * by + 0.06f), c.a};
}

// Lengths in the sprite's data are in reference pixels, hence the scale. A shape name not listed
// here stays 0, a rectangle, as does a missing sprite.
UiShapeStyle StyleOf(const Sprite* sprite, float scale) {
    UiShapeStyle s;
    if (!sprite) return s;
    if (sprite->shape == "circle") s.shape = 1;
    else if (sprite->shape == "ring") s.shape = 2;
    else if (sprite->shape == "triangle") s.shape = 3;
    else if (sprite->shape == "vignette") s.shape = 5;
    else if (sprite->shape == "splatter") s.shape = 6;
    s.radius = Number(sprite->data, "radius", 0) * scale;
    s.border = Number(sprite->data, "border", 0) * scale;
    s.thickness = Number(sprite->data, "thickness", 8) * scale;
    return s;
}

// How far the element is turned in the screen's plane: its right axis against the screen's.
float ScreenAngleOf(const GameObject& o) {
    // A right axis that points straight up the screen gives atan2(1, 0), a quarter turn.
    const Vector3 right = o.transform.Rotation() * Vector3::Right();
    return std::atan2(right.y, right.x);
}

// Only the joystick's first child counts, so reordering its children changes which one gets the
// handle's look.
bool IsJoystickHandle(const GameObject& o) {
    const GameObject* parent = o.Parent();
    return parent && FirstOf<OnScreenJoystick>(*parent) && !parent->transform.Children().empty() &&
           parent->transform.Children().front() == &o.transform;
}

// The parts of an element the pass reads, each the first of its type on the object.
struct Parts {
    const Canvas* canvas = nullptr;
    const Image* image = nullptr;
    const Slider* slider = nullptr;
    const Text* text = nullptr;
    const Button* button = nullptr;
    const OnScreenJoystick* joystick = nullptr;
    const UIRect* rect = nullptr;
};

template <class T>
void Keep(const T*& slot, const Component& c) {
    // The cast is unchecked: the caller must have tested the matching bit of KindsOf.
    if (!slot) slot = static_cast<const T*>(&c);
}

Parts PartsOf(const GameObject& o) {
    Parts p;
    for (auto& c : o.Components()) {
        const std::uint32_t kinds = KindsOf(*c);
        if (kinds & kCanvasKind) Keep(p.canvas, *c);
        if (kinds & kImageKind) Keep(p.image, *c);
        if (kinds & kSliderKind) Keep(p.slider, *c);
        if (kinds & kTextKind) Keep(p.text, *c);
        if (kinds & kButtonKind) Keep(p.button, *c);
        if (kinds & kJoystickKind) Keep(p.joystick, *c);
        if (kinds & kUIRectKind) Keep(p.rect, *c);
    }
    return p;
}

}  // namespace

const std::vector<Font::GlyphQuad>& UiScenePass::Glyphs(const Text& text, const Font& font, float pixelSize,
                                                        float maxWidth, Vector2 centre) {
    const bool flushLeft = text.alignment == TextAlignment::Left;
    // A first lookup creates an entry whose font is null, which never equals &font, so the
    // comparison below lays the text out.
    LaidText& laid = laid_[&text];
    laid.used = true;
    // Keyed by the component, but only its inputs decide: a new text at the address of a destroyed
    // one is laid out afresh unless it reads exactly the same.
    if (laid.font != &font || laid.text != text.text || laid.pixelSize != pixelSize || laid.maxWidth != maxWidth ||
        laid.centre.x != centre.x || laid.centre.y != centre.y || laid.flushLeft != flushLeft) {
        laid.font = &font;
        laid.text = text.text;
        laid.pixelSize = pixelSize;
        laid.maxWidth = maxWidth;
        laid.centre = centre;
        laid.flushLeft = flushLeft;
        laid.glyphs = font.Layout(text.text, pixelSize, maxWidth, centre.x, centre.y, flushLeft).quads;
    }
    return laid.glyphs;
}

void UiScenePass::Collect(const Scene& scene, Vector2 screen, const Font* font, bool texts, UiBatch& out) {
    UiLayout layout(screen, font);
    walk_.Clear();
    for (auto& object : scene.Objects()) {
        const GameObject& o = *object;
        if (o.IsDestroyed()) continue;
        const OnCanvas* parent = walk_.ParentOf(o);
        OnCanvas here;
        here.active = parent ? parent->active && o.activeSelf() : o.activeInHierarchy();
        if (!here.active) {
            // Recorded even though it is skipped, so that its children find an inactive parent and
            // are skipped too.
            walk_.Push(o, here);
            continue;
        }
        const Parts parts = PartsOf(o);
        // An object's own canvas wins over the inherited one, so a nested canvas scales by its own
        // reference resolution.
        here.canvas = parts.canvas       ? parts.canvas
                      : parent           ? parent->canvas
                      : o.Parent()       ? UiLayout::CanvasOf(*o.Parent())
                                         : nullptr;
        walk_.Push(o, here);
        const Canvas* canvas = here.canvas;
        // Tested after the push, so children of a disabled canvas still inherit it and stop here
        // as well.
        if (!canvas || !canvas->enabled) continue;
        const Image* image = parts.image && parts.image->enabled ? parts.image : nullptr;
        const Slider* slider = parts.slider && parts.slider->enabled ? parts.slider : nullptr;
        const Text* text = parts.text && parts.text->enabled ? parts.text : nullptr;
        if (!image && !slider && !text) continue;
        float scale = layout.Scale(*canvas);
        std::optional<UIRect::ScreenRect> rect = layout.RectOf(o);

        if (image && rect) {
            const Sprite* sprite = image->sprite.get();
            Color color = Times(sprite ? sprite->color : Color::White(), image->color);
            UiShapeStyle style = StyleOf(sprite, scale);
            const Button* button = parts.button;
            if (button && style.shape == 0 && style.radius == 0 && style.border == 0) {
                // A control reads as one: soft corners and a faint lit edge.
                style.radius = 10 * scale;
                style.border = 2 * scale;
                // Taken before the fill is dimmed below: a button with alpha 1 that is not
                // interactable keeps its edge at 0.55 while its fill drops to 0.5.
                style.borderColor = Lighter(color, 2.2f);
                style.borderColor.a = color.a * 0.55f;
            }
            if (button && !button->interactable) color.a *= 0.5f;
            if (parts.joystick) {
                style.shape = 1;
                style.border = 3 * scale;
                // Reads the alpha before the next line cuts it: from 1, the border gets 0.35 and
                // the fill 0.25.
                style.borderColor = {0.8f, 0.78f, 0.72f, color.a * 0.35f};
                color.a *= 0.25f;
            } else if (IsJoystickHandle(o)) {
                style.shape = 1;
                color = {color.r * 1.6f, color.g * 1.6f, color.b * 1.6f, color.a * 0.7f};
            }
            style.angle = ScreenAngleOf(o);
            out.Shape(*rect, color, style);
        }
        if (slider && rect) {
            float span = slider->maxValue - slider->minValue;
            // A range of 0 to 200 with value 50 gives 0.25. Values outside the range are clamped
            // to its ends, and an empty range counts as 0 instead of dividing by zero.
            float t = span != 0 ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f) : 0.0f;
            UIRect::ScreenRect fill = *rect;
            fill.max.x = fill.min.x + (rect->max.x - rect->min.x) * t;
            UiShapeStyle plain;
            // Half the height as radius makes the ends round.
            plain.radius = rect->Size().y * 0.5f;
            out.Shape(fill, {0.55f, 0.12f, 0.1f, 0.9f}, plain);
            // The knob is centred on the end of the fill and stands out past the track: on a track
            // 36 high it is 54 wide, so at the minimum 27 of it lies left of the track.
            float knob = rect->Size().y * 1.5f;
            Vector2 at(fill.max.x, rect->Center().y);
            UiShapeStyle round;
            round.shape = 1;
            round.border = 2 * scale;
            round.borderColor = {0.1f, 0.08f, 0.07f, 1};
            out.Shape({at - Vector2(knob, knob) * 0.5f, at + Vector2(knob, knob) * 0.5f}, {0.82f, 0.78f, 0.7f, 1}, round);
        }
        if (text && texts && font && !text->text.empty() && text->color.a > 0.001f) {
            Vector2 centre = rect ? rect->Center() : layout.Centre(o);
            // Only a UIRect of the object's own sets a width. A text that shares its object with
            // an image but has no UIRect is centred in the image's rectangle and passes 0.
            float width = rect && parts.rect ? rect->Size().x : 0;
            out.Text(Glyphs(*text, *font, text->fontSize * scale, width, centre), text->color);
        }
    }
    // Drops the texts this call did not draw, then resets the marks for the next call. The keys
    // are only compared, never followed, so the entry of a destroyed text can be erased here. A
    // text hidden for one call is laid out again when it returns.
    std::erase_if(laid_, [](auto& entry) { return !entry.second.used; });
    for (auto& [key, laid] : laid_) laid.used = false;
}

}  // namespace dh
