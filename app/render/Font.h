#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// A font baked once into a single-channel atlas, and text laid out with it: lines broken at
// spaces to fit a width, each glyph a quad in pixels (origin lower-left, y up) with atlas
// coordinates.
class Font {
public:
    // The build ships its font (the desktop copies it into the build folder, the browser build
    // packs it with the scenes); the build says where it is.
#ifdef DARKHOUSE_FONT_FILE
    static constexpr const char* kDefaultPath = DARKHOUSE_FONT_FILE;
#else
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakedPixels = 64;

    // Reads and bakes the font; false with a message when the file is missing or not a font.
    bool Load(const std::string& path, std::string& error);
    const std::vector<std::uint8_t>& Atlas() const { return atlas_; }

    struct GlyphQuad {
        float x0, y0, x1, y1;  // pixels, y up
        float u0, v0, u1, v1;  // atlas, v down
    };
    struct Laid {
        std::vector<GlyphQuad> quads;
        float width = 0;   // the widest line
        float height = 0;  // all lines
    };
    // Lays the text out centred on `centre` with the given pixel size; lines wider than
    // `maxWidth` (when positive) break at spaces, and '\n' always breaks. Each line is centred, or
    // with `flushLeft` starts at the left edge of the `maxWidth` box (of the widest line without one).
    Laid Layout(std::string_view text, float pixelSize, float maxWidth, float centreX, float centreY,
                bool flushLeft = false) const;
    // The width of one line of text at the given pixel size.
    float Measure(std::string_view text, float pixelSize) const;

private:
    struct Range {
        int first, count;
        std::size_t offset;  // into chars_
    };
    struct PackedChar {
        std::uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance, xoff2, yoff2;
    };
    const PackedChar* Find(char32_t c) const;
    std::vector<std::string> BreakLines(std::string_view text, float pixelSize, float maxWidth) const;

    std::vector<std::uint8_t> file_;
    std::vector<std::uint8_t> atlas_;
    std::vector<Range> ranges_;
    std::vector<PackedChar> chars_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at the baked size
};

// Decodes UTF-8; broken sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace dh
