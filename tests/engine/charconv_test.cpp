/*
 * Compares two hand-written float conversions with the standard library's own on a build that has
 * both. Writing is compared text for text over a list of floats; reading is compared by error
 * state, characters consumed and value. The read table is checked against std::from_chars as well,
 * so a wrong expectation in it fails too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/CharConv.h"

namespace dh {
namespace {

// The web build's library has no floating-point <charconv>; its stand-ins must read and write
// exactly as the real one does here, or scene values and console output would differ by build.
TEST(CharConvTest, TheFallbackWritesFloatsAsToCharsDoes) {
    // The shortest text that reads back to the same float is wanted: 0.30000001f is the same float
    // as 0.3f and gives "0.3", while 1e7f gives "1e+07" because that is shorter than "10000000".
    const std::vector<float> values = {0.0f, -0.0f, 1.0f, 10.0f, 100.0f, 1e7f, 1e8f, 123456789.0f, 0.1f, 0.02f,
                                       1.0f / 3, -2.5f, 13.392003f, 1e-5f, 3.4e38f, 1.17549435e-38f,
                                       std::numeric_limits<float>::denorm_min(), 0.30000001f, 4096.5f};
    for (float v : values) {
        char buf[64];
        // to_chars writes no terminating zero, so the text ends at r.ptr.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        EXPECT_EQ(charconv_detail::ShortestFloat(v), std::string(buf, r.ptr)) << v;
    }
}

struct ReadCase {
    const char* text;
    std::size_t consumed;  // what from_chars reads; 0 with an error
    bool ok;
};

TEST(CharConvTest, TheFallbackReadsFloatsAsFromCharsDoes) {
    // Reading stops at the longest valid prefix: "1e" gives 1 and "0x10" gives 0, one character
    // each. Leading blanks and a plus sign are errors.
    const std::vector<ReadCase> cases = {
        {"1.5", 3, true},   {"-0.25", 5, true}, {"1e3", 3, true},  {"2.5x", 3, true}, {"7.", 2, true},
        {".5", 2, true},    {"inf", 3, true},   {"", 0, false},    {" 1", 0, false},  {"+1", 0, false},
        {"abc", 0, false},  {"0x10", 1, true},  {"1e", 1, true},   {"-", 0, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        double mine = -7, theirs = -7;
        auto a = charconv_detail::FloatFromChars(text.data(), text.data() + text.size(), mine);
        auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
        EXPECT_EQ(a.ec == std::errc(), c.ok);
        EXPECT_EQ(b.ec == std::errc(), c.ok);
        if (c.ok) {
            EXPECT_EQ(a.ptr - text.data(), static_cast<long>(c.consumed));
            EXPECT_EQ(b.ptr - text.data(), static_cast<long>(c.consumed));
            EXPECT_EQ(mine, theirs);
        }
    }
    // The target type decides here: 1e60 fits a double but lies beyond the largest float, about
    // 3.4e38.
    float big = 0;
    const std::string huge = "1e60";
    EXPECT_EQ(charconv_detail::FloatFromChars(huge.data(), huge.data() + huge.size(), big).ec,
              std::errc::result_out_of_range);
}

}  // namespace
}  // namespace dh
