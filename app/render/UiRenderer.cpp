#include "app/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/ScreenShaders.h"
#include "app/render/ShaderNoise.h"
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

UiRenderer::ShapeStyle StyleOf(const Sprite* sprite, float scale) {
    UiRenderer::ShapeStyle s;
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

void UiRenderer::Init(const Font* font) {
    font_ = font;
    for (int kind = 0; kind < kKinds; ++kind) {
        Program& p = programs_[kind];
        std::string library = "#define SHAPE " + std::to_string(kind) + "\n" + shaders::kValueNoise;
        p.shader.Build("ui " + std::to_string(kind), shaders::kUiVertex, shaders::kUiFragment, library.c_str());
        p.color = p.shader.Uniform("uColor");
        p.size = p.shader.Uniform("uSize");
        p.params = p.shader.Uniform("uParams");
        p.border = p.shader.Uniform("uBorderColor");
        p.screen = p.shader.Uniform("uScreen");
        p.atlas = p.shader.Uniform("uAtlas");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    if (font_ && !font_->Atlas().empty()) {
        glGenTextures(1, &atlas_);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_->Atlas().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

UiRenderer::~UiRenderer() {
    if (atlas_) glDeleteTextures(1, &atlas_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::Add(const float* vertices, std::size_t floats, const Pending& pending) {
    Pending p = pending;
    p.first = static_cast<GLint>(vertices_.size() / 4);
    p.count = static_cast<GLsizei>(floats / 4);
    vertices_.insert(vertices_.end(), vertices, vertices + floats);
    pending_.push_back(p);
    ++drawn_;
}

void UiRenderer::Shape(const UIRect::ScreenRect& r, Color color, const ShapeStyle& style) {
    if (color.a <= 0.001f && style.borderColor.a <= 0.001f) return;
    float v[] = {r.min.x, r.min.y, 0, 0, r.max.x, r.min.y, 1, 0, r.max.x, r.max.y, 1, 1,
                 r.min.x, r.min.y, 0, 0, r.max.x, r.max.y, 1, 1, r.min.x, r.max.y, 0, 1};
    if (style.angle != 0) {
        // The corners turn; the shape's coordinates go with them, so rounded ends stay round.
        const Vector2 c = r.Center();
        const float cs = std::cos(style.angle), sn = std::sin(style.angle);
        for (std::size_t i = 0; i < std::size(v); i += 4) {
            const float x = v[i] - c.x, y = v[i + 1] - c.y;
            v[i] = c.x + x * cs - y * sn;
            v[i + 1] = c.y + x * sn + y * cs;
        }
    }
    Pending p;
    p.style = style;
    p.color = color;
    p.size = r.Size();
    Add(v, std::size(v), p);
}

void UiRenderer::TextAt(const std::string& text, float pixelSize, Color color, Vector2 centre, float maxWidth,
                        bool flushLeft) {
    if (!font_ || !atlas_ || text.empty() || color.a <= 0.001f) return;
    Font::Laid laid = font_->Layout(text, pixelSize, maxWidth, centre.x, centre.y, flushLeft);
    if (laid.quads.empty()) return;
    Pending p;
    p.first = static_cast<GLint>(vertices_.size() / 4);
    p.count = static_cast<GLsizei>(laid.quads.size() * 6);
    p.color = color;
    p.text = true;
    for (const Font::GlyphQuad& q : laid.quads) {
        float quad[] = {q.x0, q.y0, q.u0, q.v0, q.x1, q.y0, q.u1, q.v0, q.x1, q.y1, q.u1, q.v1,
                        q.x0, q.y0, q.u0, q.v0, q.x1, q.y1, q.u1, q.v1, q.x0, q.y1, q.u0, q.v1};
        vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
    }
    pending_.push_back(p);
    ++drawn_;
}

void UiRenderer::Begin(Vector2 screen) {
    screen_ = screen;
    vertices_.clear();
    pending_.clear();
}

int UiRenderer::KindOf(const Pending& p) {
    if (p.text) return 5;
    const ShapeStyle& s = p.style;
    switch (s.shape) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        case 5: return 6;
        case 6: return 7;
        default:
            // A turned rectangle keeps its edges smooth through the distance maths.
            return s.radius <= 0 && s.border <= 0 && s.angle == 0 ? 0 : 1;
    }
}

void UiRenderer::End() {
    if (pending_.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    int current = -1;
    for (const Pending& p : pending_) {
        int kind = KindOf(p);
        Program& program = programs_[kind];
        if (kind != current) {
            program.shader.Use();
            glUniform2f(program.screen, screen_.x, screen_.y);
            glUniform1i(program.atlas, 0);
            current = kind;
        }
        const Color& c = p.color;
        glUniform4f(program.color, c.r, c.g, c.b, c.a);
        if (!p.text) {
            const ShapeStyle& s = p.style;
            glUniform2f(program.size, p.size.x, p.size.y);
            glUniform4f(program.params, s.radius, s.border, s.thickness, 0);
            // The border is mixed in without a branch: none is one of no colour.
            float borderAlpha = s.border > 0 ? s.borderColor.a : 0.0f;
            glUniform4f(program.border, s.borderColor.r, s.borderColor.g, s.borderColor.b, borderAlpha);
        }
        glDrawArrays(GL_TRIANGLES, p.first, p.count);
    }
    glBindVertexArray(0);
    pending_.clear();
    vertices_.clear();
}

void UiRenderer::Draw(const Scene& scene, Vector2 screen) {
    drawn_ = 0;
    UiLayout layout(screen, font_);
    Begin(screen);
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
            ShapeStyle style = StyleOf(sprite, scale);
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
            Shape(*rect, color, style);
        }
        if (slider && slider->enabled && rect) {
            float span = slider->maxValue - slider->minValue;
            float t = span != 0 ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f) : 0.0f;
            UIRect::ScreenRect fill = *rect;
            fill.max.x = fill.min.x + (rect->max.x - rect->min.x) * t;
            ShapeStyle plain;
            plain.radius = rect->Size().y * 0.5f;
            Shape(fill, {0.55f, 0.12f, 0.1f, 0.9f}, plain);
            float knob = rect->Size().y * 1.5f;
            Vector2 at(fill.max.x, rect->Center().y);
            ShapeStyle round;
            round.shape = 1;
            round.border = 2 * scale;
            round.borderColor = {0.1f, 0.08f, 0.07f, 1};
            Shape({at - Vector2(knob, knob) * 0.5f, at + Vector2(knob, knob) * 0.5f}, {0.82f, 0.78f, 0.7f, 1}, round);
        }
        if (text && text->enabled) {
            Vector2 centre = rect ? rect->Center() : layout.Centre(o);
            float width = rect && o.GetComponent<UIRect>() ? rect->Size().x : 0;
            TextAt(text->text, text->fontSize * scale, text->color, centre, width, text->alignment == TextAlignment::Left);
        }
    }
    End();
}

}  // namespace dh
