#include "app/render/UiScenePass.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/render/Font.h"
#include "app/render/UiLayout.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/Widgets.h"

namespace dh {

namespace {

float Number(const nlohmann::json& d, const char* key, float fallback) {
    return d.is_object() && d.contains(key) && d[key].is_number() ? d[key].get<float>() : fallback;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Lighter(Color c, float by) {
    return {std::min(1.0f, c.r * by + 0.06f), std::min(1.0f, c.g * by + 0.06f), std::min(1.0f, c.b * by + 0.06f), c.a};
}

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
    const Vector3 right = o.transform.Rotation() * Vector3::Right();
    return std::atan2(right.y, right.x);
}

bool IsJoystickHandle(const GameObject& o) {
    const GameObject* parent = o.Parent();
    return parent && parent->GetComponent<OnScreenJoystick>() && !parent->transform.Children().empty() &&
           parent->transform.Children().front() == &o.transform;
}

}  // namespace

void UiScenePass::Collect(const Scene& scene, Vector2 screen, const Font* font, bool texts, UiBatch& out) {
    UiLayout layout(screen, font);
    for (auto& object : scene.Objects()) {
        const GameObject& o = *object;
        if (o.IsDestroyed() || !o.activeInHierarchy()) continue;
        const Canvas* canvas = UiLayout::CanvasOf(o);
        if (!canvas || !canvas->enabled) continue;
        float scale = layout.Scale(*canvas);
        const Image* image = o.GetComponent<Image>();
        const Slider* slider = o.GetComponent<Slider>();
        const Text* text = o.GetComponent<Text>();
        auto rect = layout.RectOf(o);

        if (image && image->enabled && rect) {
            const Sprite* sprite = image->sprite.get();
            Color color = Times(sprite ? sprite->color : Color::White(), image->color);
            UiShapeStyle style = StyleOf(sprite, scale);
            const Button* button = o.GetComponent<Button>();
            if (button && style.shape == 0 && style.radius == 0 && style.border == 0) {
                // A control reads as one: soft corners and a faint lit edge.
                style.radius = 10 * scale;
                style.border = 2 * scale;
                style.borderColor = Lighter(color, 2.2f);
                style.borderColor.a = color.a * 0.55f;
            }
            if (button && !button->interactable) color.a *= 0.5f;
            if (o.GetComponent<OnScreenJoystick>()) {
                style.shape = 1;
                style.border = 3 * scale;
                style.borderColor = {0.8f, 0.78f, 0.72f, color.a * 0.35f};
                color.a *= 0.25f;
            } else if (IsJoystickHandle(o)) {
                style.shape = 1;
                color = {color.r * 1.6f, color.g * 1.6f, color.b * 1.6f, color.a * 0.7f};
            }
            style.angle = ScreenAngleOf(o);
            out.Shape(*rect, color, style);
        }
        if (slider && slider->enabled && rect) {
            float span = slider->maxValue - slider->minValue;
            float t = span != 0 ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f) : 0.0f;
            UIRect::ScreenRect fill = *rect;
            fill.max.x = fill.min.x + (rect->max.x - rect->min.x) * t;
            UiShapeStyle plain;
            plain.radius = rect->Size().y * 0.5f;
            out.Shape(fill, {0.55f, 0.12f, 0.1f, 0.9f}, plain);
            float knob = rect->Size().y * 1.5f;
            Vector2 at(fill.max.x, rect->Center().y);
            UiShapeStyle round;
            round.shape = 1;
            round.border = 2 * scale;
            round.borderColor = {0.1f, 0.08f, 0.07f, 1};
            out.Shape({at - Vector2(knob, knob) * 0.5f, at + Vector2(knob, knob) * 0.5f}, {0.82f, 0.78f, 0.7f, 1}, round);
        }
        if (text && text->enabled && texts && font && !text->text.empty() && text->color.a > 0.001f) {
            Vector2 centre = rect ? rect->Center() : layout.Centre(o);
            float width = rect && o.GetComponent<UIRect>() ? rect->Size().x : 0;
            Font::Laid laid = font->Layout(text->text, text->fontSize * scale, width, centre.x, centre.y,
                                           text->alignment == TextAlignment::Left);
            out.Text(laid.quads, text->color);
        }
    }
}

}  // namespace dh
