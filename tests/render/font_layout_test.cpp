#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/render/Font.h"

namespace dh {
namespace {

// The leftmost edge of each line's glyphs, top line first.
std::vector<float> LineStarts(const Font::Laid& laid) {
    std::vector<std::pair<float, float>> byLine;  // (baseline-ish y, x0)
    for (const Font::GlyphQuad& q : laid.quads) {
        auto it = std::find_if(byLine.begin(), byLine.end(), [&](auto& l) { return std::abs(l.first - q.y1) < 20; });
        if (it == byLine.end()) byLine.push_back({q.y1, q.x0});
        else it->second = std::min(it->second, q.x0);
    }
    std::vector<float> starts;
    for (auto& l : byLine) starts.push_back(l.second);
    return starts;
}

// A letter is read from the left: its lines start together at the box's left edge, where a
// caption's lines each sit in the middle.
TEST(FontLayout, LettersStartFlushLeftAndCaptionsAreCentred) {
    Font font;
    std::string error;
    if (!font.Load(Font::kDefaultPath, error)) GTEST_SKIP() << error;
    const std::string text = "A short line\nand a much longer second line of the letter";
    const float box = 1000, centre = 500;

    std::vector<float> left = LineStarts(font.Layout(text, 40, box, centre, 300, true));
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NEAR(left[0], left[1], 4);
    EXPECT_NEAR(left[0], centre - box / 2, 8);

    std::vector<float> centred = LineStarts(font.Layout(text, 40, box, centre, 300));
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_GT(centred[0], centred[1] + 100) << "the short line starts further in";
}

}  // namespace
}  // namespace dh
