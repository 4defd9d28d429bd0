#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/platform/RandomSource.h"

namespace dh {
namespace {

TEST(RandomSourceTest, SameSeedGivesSameSequenceAndReseedingRestarts) {
    RandomSource a(1234), b(1234), other(1235);
    std::vector<float> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float value = a.Range(-5.0f, 5.0f);
        first.push_back(value);
        EXPECT_EQ(value, b.Range(-5.0f, 5.0f));
        differs |= value != other.Range(-5.0f, 5.0f);
    }
    EXPECT_TRUE(differs);

    a.Seed(1234);
    for (float value : first) EXPECT_EQ(a.Range(-5.0f, 5.0f), value);
}

// Fixed numbers so that a change of generator or of the arithmetic, which would break recorded
// replays, cannot slip through unnoticed.
TEST(RandomSourceTest, SeedZeroGivesTheRecordedNumbers) {
    RandomSource random;
    const float expectedValues[] = {0.548813522f, 0.592844665f, 0.715189397f, 0.844265759f};
    for (float expected : expectedValues) EXPECT_EQ(random.Value(), expected);
    const int expectedInts[] = {63, 79, 27, 3, 97, 83};
    for (int expected : expectedInts) EXPECT_EQ(random.Range(0, 100), expected);
}

TEST(RandomSourceTest, FloatRangeStaysWithinBothBounds) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0, 1}, {-1, 1}, {2, 10}, {10, 2}, {-0.1f, 1e8f}, {3, 3}, {1e-7f, 2e-7f}};
    RandomSource random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max));
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            float value = random.Range(c.min, c.max);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            seenLo = std::min(seenLo, value);
            seenHi = std::max(seenHi, value);
        }
        // The draws spread over the whole range rather than a part of it.
        EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f);
        EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f);
    }
}

TEST(RandomSourceTest, IntRangeCoversEveryValueAndNeverTheUpperBound) {
    struct Case {
        int min, maxExclusive;
        std::set<int> expected;
    };
    const Case cases[] = {
        {0, 1, {0}},
        {-3, 3, {-3, -2, -1, 0, 1, 2}},
        {5, 5, {5}},   // empty
        {7, 3, {7}},   // reversed is empty too
    };
    RandomSource random(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.maxExclusive));
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i) seen.insert(random.Range(c.min, c.maxExclusive));
        EXPECT_EQ(seen, c.expected);
    }
    for (int i = 0; i < 1000; ++i) EXPECT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomSourceTest, IntRangeIsNotBiasedTowardSmallValues) {
    // A span of 3 * 2^30 makes a plain modulo hit the lower third twice as often as the rest.
    RandomSource random(5);
    const int third = 1 << 30;
    int lower = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) lower += random.Range(INT_MIN, third) < INT_MIN + third ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(lower) / draws, 1.0 / 3.0, 0.02);
}

TEST(RandomSourceTest, InsideUnitSphereFillsTheBallEvenly) {
    RandomSource random(42);
    const int draws = 40000;
    int innerHalf = 0;
    Vector3 sum;
    for (int i = 0; i < draws; ++i) {
        Vector3 p = random.InsideUnitSphere();
        ASSERT_LE(p.Magnitude(), 1.0f);
        innerHalf += p.Magnitude() < 0.5f ? 1 : 0;
        sum += p;
    }
    // An even fill puts (1/2)^3 of the points within half the radius.
    EXPECT_NEAR(static_cast<double>(innerHalf) / draws, 0.125, 0.01);
    EXPECT_LT((sum / draws).Magnitude(), 0.02f);
}

}  // namespace
}  // namespace dh
