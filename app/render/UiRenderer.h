#pragma once
#include <string>

#include "app/render/Font.h"
#include "app/render/Gl.h"
#include "app/render/Shader.h"
#include "app/render/UiBatch.h"
#include "app/render/UiScenePass.h"
#include "engine/math/Color.h"
#include "engine/ui/UIRect.h"

namespace dh {

class Scene;

// Draws every canvas of the scene over the world (what `UiScenePass` collects), and shapes and
// texts of one's own.
class UiRenderer {
public:
    // Throws std::runtime_error when the shaders do not build; a missing font only costs the texts.
    void Init(const Font* font);
    ~UiRenderer();
    // The scene's canvases in two steps: laid out, on the processor only (the renderer does it
    // while the GL is still busy with the world), then drawn.
    void Lay(const Scene& scene, Vector2 screen);
    void Submit();
    int ElementsDrawn() const { return drawn_; }

    using ShapeStyle = UiShapeStyle;

    // Drawing of one's own over what is on the window (the advertisements do this): shapes and
    // texts in screen pixels between Begin and End. They are drawn at End, in the order given.
    void Begin(Vector2 screen);
    void Shape(const UIRect::ScreenRect& rect, Color color, const ShapeStyle& style);
    void TextAt(const std::string& text, float pixelSize, Color color, Vector2 centre, float maxWidth,
                bool flushLeft = false);
    void End();

private:
    // The program a shape or text is drawn with (kUiFragment's SHAPE).
    static int KindOf(const UiBatch::Item& item);

    // One program per kind of shape, each with only its own maths.
    static constexpr int kKinds = 8;
    struct Program {
        Shader shader;
        GLint screen = -1, atlas = -1;
    };
    // What Begin..End or Lay collected, as vertices in the stream and one draw per run.
    void StreamBatch();
    struct Run {
        int kind = 0;
        GLsizei count = 0;
    };
    std::vector<Run> runs_;
    // Floats per vertex in the stream: x, y, u, v and the shape's colour, size, parameters, border.
    static constexpr int kVertexFloats = 18;
    std::vector<float> stream_;
    Program programs_[kKinds];
    GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
    const Font* font_ = nullptr;
    Vector2 screen_{1, 1};
    int drawn_ = 0;
    // Every vertex between Begin and End goes up to the buffer in one upload: a buffer filled again
    // while earlier draws still read it makes a software rasteriser finish those draws first.
    UiBatch batch_;
    UiScenePass scene_;
};

}  // namespace dh
