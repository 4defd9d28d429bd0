#pragma once
#include <cstddef>
#include <vector>

#include "app/render/Font.h"
#include "app/render/Gl.h"
#include "app/render/Shader.h"
#include "engine/math/Color.h"
#include "engine/ui/UIRect.h"

namespace dh {

class Scene;

// Draws every canvas of the scene over the world, in scene order (later objects on top, as the
// pointer hit test sees them): images with their sprite's shape and colour, slider fills and
// knobs, and texts.
class UiRenderer {
public:
    // Throws std::runtime_error when the shaders do not build; a missing font only costs the texts.
    void Init(const Font* font);
    ~UiRenderer();
    void Draw(const Scene& scene, Vector2 screen);
    int ElementsDrawn() const { return drawn_; }

    struct ShapeStyle {
        int shape = 0;  // 0 rect, 1 circle, 2 ring, 3 triangle, 5 vignette, 6 splatter
        float radius = 0, border = 0, thickness = 0;
        Color borderColor = Color::Clear();
        float angle = 0;  // radians, anticlockwise about the rectangle's centre (a clock's hand)
    };

    // Drawing of one's own over what is on the window (the advertisements do this): shapes and
    // texts in screen pixels between Begin and End. They are drawn at End, in the order given.
    void Begin(Vector2 screen);
    void Shape(const UIRect::ScreenRect& rect, Color color, const ShapeStyle& style);
    void TextAt(const std::string& text, float pixelSize, Color color, Vector2 centre, float maxWidth,
                bool flushLeft = false);
    void End();

private:
    // One shape or text: where its vertices start in the frame's buffer and what it is drawn with.
    struct Pending {
        GLint first = 0;
        GLsizei count = 0;
        ShapeStyle style;
        Color color;
        Vector2 size{0, 0};
        bool text = false;
    };
    void Add(const float* vertices, std::size_t floats, const Pending& pending);
    // The program a shape or text is drawn with (kUiFragment's SHAPE).
    static int KindOf(const Pending& p);

    // One program per kind of shape, each with only its own maths.
    static constexpr int kKinds = 8;
    struct Program {
        Shader shader;
        GLint color = -1, size = -1, params = -1, border = -1, screen = -1, atlas = -1;
    };
    Program programs_[kKinds];
    GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
    const Font* font_ = nullptr;
    Vector2 screen_{1, 1};
    int drawn_ = 0;
    // Every vertex between Begin and End goes up to the buffer in one upload: a buffer filled again
    // while earlier draws still read it makes a software rasteriser finish those draws first.
    std::vector<float> vertices_;
    std::vector<Pending> pending_;
};

}  // namespace dh
