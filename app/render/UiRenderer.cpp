/*
 * Turns interface shapes and texts into one vertex upload and a few GL draws. Init has to run
 * first, with a GL context current, to build the programs, the vertex layout and the font texture.
 * Lay, or Begin followed by Shape and TextAt, fills batch_; StreamBatch groups it into stream_ and
 * runs_; Submit uploads the stream, draws it run by run and empties both. End does the last two
 * steps together, whereas after Lay the caller has to call Submit itself.
 */
#include "app/render/UiRenderer.h"

#include <iterator>
#include <string>
#include <vector>

#include "app/render/ScreenShaders.h"
#include "app/render/UiDrawOrder.h"
#include "app/render/ShaderNoise.h"

namespace dh {

void UiRenderer::Init(const Font* font) {
    font_ = font;
    for (int kind = 0; kind < kKinds; ++kind) {
        Program& p = programs_[kind];
        // The index into programs_ is also the SHAPE the shader is compiled with, so KindOf's
        // numbers must agree with both.
        std::string library = "#define SHAPE " + std::to_string(kind) + "\n" + shaders::kValueNoise;
        p.shader.Build("ui " + std::to_string(kind), shaders::kUiVertex, shaders::kUiFragment, library.c_str());
        p.screen = p.shader.Uniform("uScreen");
        p.atlas = p.shader.Uniform("uAtlas");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Position and shape coordinate, then the shape's own values on each of its vertices: colour,
    // size, corner radius / border / ring thickness, border colour.
    const GLint sizes[] = {2, 2, 4, 2, 4, 4};
    // The sizes add up to kVertexFloats (2 + 2 + 4 + 2 + 4 + 4 = 18) and follow the order in which
    // StreamBatch writes a vertex. The border colour, for one, starts at float 14.
    std::size_t offset = 0;
    for (GLuint location = 0; location < std::size(sizes); ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, kVertexFloats * sizeof(float),
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[location]);
    }
    glBindVertexArray(0);
    if (font_ && !font_->Atlas().empty()) {
        glGenTextures(1, &atlas_);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        // The atlas has one byte per texel and no padding between rows. With GL's default
        // alignment of 4, a width that is not a multiple of 4 would be read skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_->Atlas().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

// Needs the GL context to be current still. A name of 0 was never generated and is skipped.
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
    // atlas_ stays 0 when Init had no font or an empty atlas; texts are then left out while shapes
    // still draw.
    if (!font_ || !atlas_ || text.empty() || color.a <= 0.001f) return;
    Font::Laid laid = font_->Layout(text, pixelSize, maxWidth, centre.x, centre.y, flushLeft);
    if (batch_.Text(laid.quads, color)) ++drawn_;
}

void UiRenderer::Begin(Vector2 screen) {
    screen_ = screen;
    batch_.Clear();
}

// Text takes 5, and rectangles use two programs: 0 for plain ones, 1 for those with a radius, a
// border or an angle. The other shapes therefore move up by one, as a ring goes from shape 2 to
// kind 3.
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
    StreamBatch();
    Submit();
}

void UiRenderer::StreamBatch() {
    // Each shape's values go onto its vertices, so that shapes drawn with the same program are one
    // draw: a software rasteriser (and a phone's driver) pays for every draw and its uniforms.
    const std::vector<float>& vertices = batch_.Vertices();
    const std::vector<UiBatch::Item>& items = batch_.Items();
    stream_.clear();
    runs_.clear();
    for (const UiDrawGroup& group : GroupForDrawing(batch_, KindOf)) {
        GLsizei count = 0;
        for (int index : group.items) {
            const UiBatch::Item& p = items[static_cast<std::size_t>(index)];
            const ShapeStyle& s = p.style;
            // The border is mixed in without a branch: none is one of no colour.
            float borderAlpha = !p.text && s.border > 0 ? s.borderColor.a : 0.0f;
            // These 14 floats follow the vertex's own four to make 18. The lone 0 fills the fourth
            // component of the attribute that holds radius, border and thickness.
            const float values[] = {p.color.r, p.color.g, p.color.b, p.color.a, p.size.x, p.size.y,
                                    s.radius, s.border, s.thickness, 0, s.borderColor.r, s.borderColor.g,
                                    s.borderColor.b, borderAlpha};
            for (int v = p.first; v < p.first + p.count; ++v) {
                stream_.insert(stream_.end(), vertices.begin() + v * 4, vertices.begin() + v * 4 + 4);
                stream_.insert(stream_.end(), std::begin(values), std::end(values));
            }
            count += p.count;
        }
        runs_.push_back({group.kind, count});
    }
    // Only now, since vertices and items are references into the batch.
    batch_.Clear();
}

void UiRenderer::Submit() {
    if (stream_.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour's factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(float)), stream_.data(),
                 GL_STREAM_DRAW);
    // The runs lie back to back in the stream, so runs of 6 and 12 vertices start at 0 and 6.
    GLint first = 0;
    for (const Run& run : runs_) {
        Program& program = programs_[run.kind];
        program.shader.Use();
        glUniform2f(program.screen, screen_.x, screen_.y);
        glUniform1i(program.atlas, 0);
        glDrawArrays(GL_TRIANGLES, first, run.count);
        first += run.count;
    }
    glBindVertexArray(0);
    // A second Submit with nothing newly streamed then returns at the top.
    stream_.clear();
    runs_.clear();
}

void UiRenderer::Lay(const Scene& scene, Vector2 screen) {
    Begin(screen);
    scene_.Collect(scene, screen, font_, atlas_ != 0, batch_);
    // Set, not added to, so the count restarts with each Lay; Shape and TextAt add to it
    // afterwards.
    drawn_ = static_cast<int>(batch_.Items().size());
    StreamBatch();
}

}  // namespace dh
