/*
 * Checks Utilities in three groups: plain conversions run over tables of inputs and expected
 * results, a sampled trajectory compared point by point with its formula, and typed preferences.
 * The first two call the helpers directly. The preference test goes through an engine, because it
 * writes values in one engine, starts a second one and reads them back there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "Scripts/Utilities.h"
#include "engine/EngineFixture.h"
#include "engine/math/Mathf.h"
#include "tests/engine/MathAsserts.h"

namespace dh {
namespace {

using test::Near;
using test::Str;


const float kRoot2 = 0.70710678f;

TEST(Utilities, ConvertBetweenFlagsAnglesDirectionsAndLayers) {
    EXPECT_EQ(Utilities::BoolToInt(true), 1);
    EXPECT_EQ(Utilities::BoolToInt(false), 0);
    for (int v : {1, 2, -3, INT_MIN}) EXPECT_TRUE(Utilities::IntToBool(v)) << v;
    EXPECT_FALSE(Utilities::IntToBool(0));

    struct Angle {
        float deg;
        Vector3 inPlane;  // GetVectorFromAngle: x-y plane, 0 along +x
        Vector3 onGround; // DirFromAngle: x-z plane, 0 along +z
    };
    // The two functions measure from different axes: 90 degrees is +y for the in-plane vector but
    // +x for the ground one. At 45 both components equal kRoot2, so the results have unit length.
    const Angle angles[] = {
        {0, {1, 0, 0}, {0, 0, 1}},   {90, {0, 1, 0}, {1, 0, 0}},           {180, {-1, 0, 0}, {0, 0, -1}},
        {270, {0, -1, 0}, {-1, 0, 0}}, {-90, {0, -1, 0}, {-1, 0, 0}}, {45, {kRoot2, kRoot2, 0}, {kRoot2, 0, kRoot2}},
    };
    for (const Angle& a : angles) {
        SCOPED_TRACE(a.deg);
        EXPECT_TRUE(Near(Utilities::GetVectorFromAngle(a.deg), a.inPlane, 1e-5f));
        EXPECT_TRUE(Near(Utilities::DirFromAngle(a.deg), a.onGround, 1e-5f));
    }

    struct Heading {
        Vector3 dir;
        float deg;
    };
    const Heading headings[] = {
        {{1, 0, 0}, 0},   {{0, 1, 0}, 90}, {{-1, 0, 0}, 180}, {{0, -1, 0}, 270}, {{1, -1, 0}, 315},
        {{2, 2, 5}, 45},  // z plays no part
        {{0, 0, 0}, 0},   {{1, -1e-9f, 0}, 0},  // just below the +x axis still reads as 0, not 360
    };
    for (const Heading& h : headings) {
        SCOPED_TRACE(Str(h.dir));
        float deg = Utilities::GetAngleFromVectorFloat(h.dir);
        EXPECT_GE(deg, 0);
        EXPECT_LT(deg, 360);
        EXPECT_NEAR(deg, h.deg, 1e-3);
    }
    // 22.5 is exact in binary, so the loop visits exactly 16 headings, 0 to 337.5, and each must
    // survive the round trip.
    for (float deg = 0; deg < 360; deg += 22.5f)
        EXPECT_NEAR(Utilities::GetAngleFromVectorFloat(Utilities::GetVectorFromAngle(deg)), deg, 1e-3) << deg;

    struct Mask {
        int mask, layer;
    };
    // The highest set bit names the layer: 0b1010 has bits 1 and 3 and gives 3. An empty mask
    // gives -1, and the sign bit counts as layer 31.
    const Mask masks[] = {{0, -1}, {1, 0}, {2, 1}, {0b1010, 3}, {1 << 8, 8}, {INT_MIN, 31}, {-1, 31}};
    for (const Mask& m : masks) EXPECT_EQ(Utilities::LayermaskToLayer(m.mask), m.layer) << m.mask;
}

TEST(Utilities, TrajectoryParabolaHasTwentyOneEvenStepsUnderASineArc) {
    auto points = Utilities::GetTrajectoryParabola({0, 5, 0}, {10, 9, -20}, 4);
    ASSERT_EQ(points.size(), 21u);
    for (int i = 0; i <= 20; ++i) {
        SCOPED_TRACE(i);
        float t = i / 20.0f;
        // Only x and z run from start to end. The heights 5 and 9 leave no trace in y, which is
        // the sine alone: 4 at i = 10.
        EXPECT_TRUE(Near(points[i], {10 * t, std::sin(t * Mathf::PI) * 4, -20 * t}, 1e-4f));
    }
    EXPECT_NEAR(points[10].y, 4, 1e-5);
}

using UtilityPreferences = test::EngineFixture;

TEST_F(UtilityPreferences, TypedValuesPersistIntoTheNextEngineAndBoolsAreStoredAsInts) {
    StartEngine();
    Utilities::SetBool("subtitles", true);
    Utilities::SetBool("hints", false);
    Utilities::SetInt("level", 3);
    // Neither 0 nor 1, to show further down that a nonzero int reads as true.
    Utilities::SetInt("odd", 5);
    Utilities::SetFloat("volume", 0.5f);
    Utilities::SetString("name", "Ann");
    StartEngine();  // the first engine saves its preferences as it shuts down
    EXPECT_TRUE(Utilities::GetBool("subtitles"));
    // The fallback is the opposite of the stored value, so a lost key would show up here.
    EXPECT_FALSE(Utilities::GetBool("hints", true));
    EXPECT_EQ(engine->Prefs().GetInt("subtitles", -1), 1);
    EXPECT_EQ(engine->Prefs().GetInt("hints", -1), 0);
    EXPECT_TRUE(Utilities::GetBool("odd"));
    EXPECT_EQ(Utilities::GetInt("level"), 3);
    EXPECT_EQ(Utilities::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Utilities::GetString("name"), "Ann");
    // Missing keys, and keys of another type, read as the fallback.
    EXPECT_TRUE(Utilities::GetBool("missing", true));
    EXPECT_FALSE(Utilities::GetBool("volume", false));
    EXPECT_TRUE(Utilities::GetBool("name", true));
    EXPECT_EQ(Utilities::GetInt("missing", 9), 9);
    EXPECT_EQ(Utilities::GetString("missing", "none"), "none");
}

}  // namespace
}  // namespace dh
