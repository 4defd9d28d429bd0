#include "app/render/UiRenderer.h"

#include <string>
#include <vector>

#include "app/render/ScreenShaders.h"
#include "app/render/ShaderNoise.h"

namespace dh {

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

void UiRenderer::Shape(const UIRect::ScreenRect& r, Color color, const ShapeStyle& style) {
    if (batch_.Shape(r, color, style)) ++drawn_;
}

void UiRenderer::TextAt(const std::string& text, float pixelSize, Color color, Vector2 centre, float maxWidth,
                        bool flushLeft) {
    if (!font_ || !atlas_ || text.empty() || color.a <= 0.001f) return;
    Font::Laid laid = font_->Layout(text, pixelSize, maxWidth, centre.x, centre.y, flushLeft);
    if (batch_.Text(laid.quads, color)) ++drawn_;
}

void UiRenderer::Begin(Vector2 screen) {
    screen_ = screen;
    batch_.Clear();
}

int UiRenderer::KindOf(const UiBatch::Item& p) {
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
    if (batch_.Empty()) return;
    const std::vector<float>& vertices = batch_.Vertices();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    int current = -1;
    for (const UiBatch::Item& p : batch_.Items()) {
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
    batch_.Clear();
}

void UiRenderer::Draw(const Scene& scene, Vector2 screen) {
    Begin(screen);
    scene_.Collect(scene, screen, font_, atlas_ != 0, batch_);
    drawn_ = static_cast<int>(batch_.Items().size());
    End();
}

}  // namespace dh
