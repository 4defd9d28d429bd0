/*
 * Bakes a font file into an atlas with stb_truetype and turns UTF-8 text into positioned quads
 * that point into it. Load must succeed first: it fills the atlas, the vertical metrics, and the
 * ranges and glyph records that Find reads. Layout breaks the text into lines, measures each one,
 * then walks the code points again to place a quad per visible glyph. Metrics are stored at the
 * baked size and scaled to the requested size on use, so one atlas serves them all.
 */
#include "app/render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace dh {

namespace {

// The code point at `i`, moving `i` past it; a broken sequence is U+FFFD and costs one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of bytes that follow: 110 means one, 1110 two,
    // 11110 three. A stray continuation byte or anything from 0xF8 up gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string is caught here, before the loop below could read
    // past it.
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
        ++i;
        return U'\uFFFD';
    }
    // The mask drops the length bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 |
    // 0x29 gives U+00E9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(s[i + k]);
        if ((next >> 6) != 2) ok = false;
        cp = (cp << 6) | (next & 0x3F);
    }
    // After a bad continuation byte only the lead byte is skipped, so a valid character right
    // behind it is still decoded.
    i += ok ? extra + 1 : 1;
    return ok ? cp : U'\uFFFD';
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
    return out;
}

bool Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return false;
    }
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty check comes first because the offset lookup reads the data's header. The info
    // keeps a pointer into file_, so file_ must not change while it is in use.
    if (file_.empty() || !stbtt_InitFont(&info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) {
        error = path + " is not a font";
        return false;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    descent_ = descent * scale;
    lineGap_ = gap * scale;

    // Latin with its accents, punctuation, the arrows of the captions, and Cyrillic: the game's texts
    // and the players' names.
    ranges_ = {{32, 95, 0}, {160, 224, 0}, {0x2010, 0x20, 0}, {0x2190, 4, 0}, {0x400, 0x60, 0}, {0xFFFD, 1, 0}};
    // Each range starts where the one before ends: the offsets come out as 0, 95, 319, 351, 355
    // and 451, with 452 glyphs in all.
    std::size_t total = 0;
    for (Range& r : ranges_) {
        r.offset = total;
        total += r.count;
    }
    std::vector<stbtt_packedchar> packed(total);
    std::vector<stbtt_pack_range> packRanges;
    for (Range& r : ranges_) {
        stbtt_pack_range pr{};
        pr.font_size = kBakedPixels;
        pr.first_unicode_codepoint_in_range = r.first;
        pr.num_chars = r.count;
        // These pointers stay valid because packed already has its full size and does not grow.
        pr.chardata_for_range = packed.data() + r.offset;
        packRanges.push_back(pr);
    }
    atlas_.assign(kAtlasSize * kAtlasSize, 0);
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows; the 2 is the padding in texels that keeps neighbouring
    // glyphs apart when the atlas is filtered.
    if (!stbtt_PackBegin(&pc, atlas_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        error = "cannot bake the font";
        return false;
    }
    stbtt_PackFontRanges(&pc, file_.data(), 0, packRanges.data(), static_cast<int>(packRanges.size()));
    stbtt_PackEnd(&pc);
    chars_.clear();
    // Copied in the same order, so a range's offset indexes chars_ just as it did packed.
    for (const stbtt_packedchar& p : packed)
        chars_.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2});
    return true;
}

// A code point outside the ranges falls back to the U+FFFD glyph. The test against U+FFFD itself
// ends the recursion, so before a font is loaded the result is null.
const Font::PackedChar* Font::Find(char32_t c) const {
    for (const Range& r : ranges_)
        if (c >= static_cast<char32_t>(r.first) && c < static_cast<char32_t>(r.first + r.count))
            return &chars_[r.offset + (c - r.first)];
    if (c != U'\uFFFD') return Find(U'\uFFFD');
    return nullptr;
}

float Font::Measure(std::string_view text, float pixelSize) const {
    // Decoded as it goes: line breaking measures every candidate line, and a string per measure
    // was most of the cost of laying out a page.
    float width = 0;
    for (std::size_t i = 0; i < text.size();)
        if (const PackedChar* p = Find(NextCodePoint(text, i))) width += p->xadvance;
    // Advances are in baked pixels: a sum of 640 at size 32 comes to 320.
    return width * pixelSize / kBakedPixels;
}

std::vector<std::string> Font::BreakLines(std::string_view text, float pixelSize, float maxWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= lets an empty text yield one empty line, and a text ending in a newline a last empty
    // one, so blank lines keep their height.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string line;
        std::size_t i = 0;
        while (i <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', i);
            std::string_view word = paragraph.substr(i, space == std::string_view::npos ? std::string_view::npos : space - i);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // An empty line takes any word, so a word wider than maxWidth stands on a line of its
            // own instead of being split.
            if (maxWidth > 0 && !line.empty() && Measure(candidate, pixelSize) > maxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            if (space == std::string_view::npos) break;
            i = space + 1;
        }
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

Font::Laid Font::Layout(std::string_view text, float pixelSize, float maxWidth, float centreX, float centreY,
                        bool flushLeft) const {
    Laid laid;
    if (chars_.empty() || pixelSize <= 0) return laid;
    float k = pixelSize / kBakedPixels;
    float lineHeight = (ascent_ - descent_ + lineGap_) * k;
    std::vector<std::string> lines = BreakLines(text, pixelSize, maxWidth);
    std::vector<float> widths;
    for (const std::string& line : lines) {
        widths.push_back(Measure(line, pixelSize));
        laid.width = std::max(laid.width, widths.back());
    }
    laid.height = lineHeight * static_cast<float>(lines.size());
    // The block is centred; each line is centred within it, or starts at its left edge.
    float top = centreY + laid.height * 0.5f;
    float left = centreX - (maxWidth > 0 ? maxWidth : laid.width) * 0.5f;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        float x = flushLeft ? left : centreX - widths[n] * 0.5f;
        // Half the line gap goes above each line. With ascent 30, descent -8, gap 4 and top 100,
        // the line height is 42 and the baselines fall at 68 and 26.
        float baseline = top - lineHeight * static_cast<float>(n) - ascent_ * k - lineGap_ * k * 0.5f;
        const std::string& line = lines[n];
        for (std::size_t i = 0; i < line.size();) {
            const PackedChar* p = Find(NextCodePoint(line, i));
            if (!p) continue;
            GlyphQuad q;
            q.x0 = x + p->xoff * k;
            q.x1 = x + p->xoff2 * k;
            // The packed offsets grow downward from the baseline while the quads have y up, so
            // they are subtracted, and the lower offset yoff2 becomes the bottom edge y0.
            q.y0 = baseline - p->yoff2 * k;
            q.y1 = baseline - p->yoff * k;
            q.u0 = p->x0 / static_cast<float>(kAtlasSize);
            q.u1 = p->x1 / static_cast<float>(kAtlasSize);
            // v0 belongs to the bottom edge, which is the larger row in the atlas, hence y1 here
            // and y0 below.
            q.v0 = p->y1 / static_cast<float>(kAtlasSize);
            q.v1 = p->y0 / static_cast<float>(kAtlasSize);
            // A space has no width to draw and gets no quad, but the pen still moves by its
            // advance.
            if (q.x1 > q.x0) laid.quads.push_back(q);
            x += p->xadvance * k;
        }
    }
    return laid;
}

}  // namespace dh
