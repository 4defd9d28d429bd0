/*
 * Checks the quaternion, vector and scalar helpers against worked numbers, identities and awkward
 * inputs. Most tests build a table of cases and loop over it, naming the case in a trace so that a
 * failure tells which row broke. Together the tables pin down the conventions: angles in degrees,
 * a left-handed frame with Y up, Euler turns applied Z, then X, then Y, and Euler results in [0,
 * 360). Approximate results are compared within a tolerance, while results that must be exact,
 * such as arriving at a target or falling back to identity, use plain equality. The tests share no
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/Math.h"
#include "tests/engine/MathAsserts.h"

namespace {

using dh::Mathf;
using dh::Quaternion;
using dh::Vector3;
using dh::test::Near;
using dh::test::SameRotation;
using dh::test::Str;


// Euler triples: equal modulo 360 and each angle in [0, 360).
::testing::AssertionResult NearAngles(Vector3 got, Vector3 want, float tol) {
    // Checked first because the comparison below works modulo 360 and would accept 360 for 0 or
    // -30 for 330. Written as a negated range so that NaN, which fails both comparisons, is
    // rejected as well.
    for (float a : {got.x, got.y, got.z})
        if (!(a >= 0 && a < 360)) return ::testing::AssertionFailure() << Str(got) << " leaves [0, 360)";
    // DeltaAngle gives the shorter difference, so 359.999 and 0 count as 0.001 apart.
    if (std::fabs(Mathf::DeltaAngle(got.x, want.x)) <= tol && std::fabs(Mathf::DeltaAngle(got.y, want.y)) <= tol &&
        std::fabs(Mathf::DeltaAngle(got.z, want.z)) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(got) << " vs " << Str(want);
}

// The scenes' tuned numbers only work in one handedness and one half-angle convention, so they are
// checked through both AngleAxis and single-axis Euler.
TEST(Quaternion, SingleAxisTurnsMatchTheGamesNumbers) {
    struct Case {
        const char* what;
        float deg;
        Vector3 axis;
        // In the order x, y, z, w: the axis times the sine of half the angle, then the cosine of
        // half the angle. For -73.74 degrees about up, half is -36.87, which gives y = -0.6 and w
        // = 0.8.
        Quaternion want;
    };
    const Case cases[] = {
        {"door fully open", -90, Vector3::Up(), {0, -0.70711f, 0, 0.70711f}},
        {"door passes y = -0.4", -47.16f, Vector3::Up(), {0, -0.40003f, 0, 0.91650f}},
        {"door window edge -0.1", -11.48f, Vector3::Up(), {0, -0.10001f, 0, 0.99499f}},
        {"door window edge -0.6", -73.74f, Vector3::Up(), {0, -0.6f, 0, 0.8f}},
        {"hour hand window start", 120, Vector3::Forward(), {0, 0, 0.86603f, 0.5f}},
        {"hour hand window end", 122.6f, Vector3::Forward(), {0, 0, 0.87715f, 0.48022f}},
        {"minute hand window start", -120, Vector3::Forward(), {0, 0, -0.86603f, 0.5f}},
        {"minute hand window end", -122.6f, Vector3::Forward(), {0, 0, -0.87715f, 0.48022f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.deg, c.axis), c.want));
        // Scaling the axis by the angle yields an Euler triple with one angle set, such as (0,
        // -90, 0), so both constructors face the same expected value.
        EXPECT_TRUE(Near(Quaternion::Euler(c.axis * c.deg), c.want));
    }
    // An unnormalized axis is only a direction.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(-90, {0, 5, 0}), {0, -0.70711f, 0, 0.70711f}));
}

TEST(Quaternion, PlayersFixedFacingIsAbout70DegreesTowardPlusX) {
    // The squares add up to 0.3249 + 0.6724 = 0.9973, not quite 1, so the value is normalized
    // before use.
    Quaternion q = Quaternion::Normalize({0, -0.57f, 0, -0.82f});
    // The half angle has tangent 0.57 / 0.82, about 34.804 degrees, and the full turn is twice
    // that.
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), q.Forward()), 69.608f, 0.01f);
    // Negative w: the angle must not read as the 290-degree long way round.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 69.608f, 0.01f);
    // With y and w both negative this is the same rotation as with both positive, so the turn goes
    // toward +x: the sine of 69.608 degrees is about 0.937.
    Vector3 f = q.Forward();
    EXPECT_GT(f.x, 0.93f);
    EXPECT_NEAR(f.y, 0, 1e-5f);
}

// Four quarter turns fix the sign of rotation about the three axes; a right-handed formula would
// send these vectors the opposite way.
TEST(Quaternion, RotatesAxesInTheLeftHandedYUpFrame) {
    struct Case {
        const char* what;
        Quaternion q;
        Vector3 in, want;
    };
    const Case cases[] = {
        {"yaw 90 turns forward right", Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
        {"yaw 90 turns right back", Quaternion::Euler(0, 90, 0), Vector3::Right(), Vector3::Back()},
        {"pitch 90 turns forward down", Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
        {"roll 90 turns right up", Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Near(c.q * c.in, c.want));
    }
    // The accessors must agree with rotating the axes by hand. Right is the axis of a pitch, so it
    // stays where it is while up swings to forward.
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near(pitch.Forward(), Vector3::Down()));
    EXPECT_TRUE(Near(pitch.Right(), Vector3::Right()));
    EXPECT_TRUE(Near(pitch.Up(), Vector3::Forward()));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Three different angles, none of them zero, so that another order of multiplication gives a
    // visibly different rotation.
    Quaternion qx = Quaternion::AngleAxis(30, Vector3::Right());
    Quaternion qy = Quaternion::AngleAxis(40, Vector3::Up());
    Quaternion qz = Quaternion::AngleAxis(50, Vector3::Forward());
    Quaternion e = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first on a vector: roll, then pitch, then yaw.
    EXPECT_TRUE(Near(e, qy * qx * qz));
    EXPECT_FALSE(SameRotation(e, qz * qx * qy));
    EXPECT_FALSE(SameRotation(e, qy * qz * qx));
    Vector3 v{0.3f, -0.5f, 0.8f};
    // The same order once more, this time turning a vector one step at a time.
    EXPECT_TRUE(Near(e * v, qy * (qx * (qz * v))));
}

// Angles come back wrapped into [0, 360), so the triple may differ from the input: -30 reads as
// 330 and 720.5 as 0.5. Pitches of 89 and -89.5 sit close to the pole without being treated as the
// pole.
TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in, want;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 200, -45}, {330, 200, 315}},
        {{45, -90, 0}, {45, 270, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89.5f, 359, 1}, {270.5f, 359, 1}},
        {{0, 0, 120}, {0, 0, 120}},
        {{0, 720.5f, -0.25f}, {0, 0.5f, 359.75f}},
        // Pitch beyond 90 comes back as the equivalent triple with x in range.
        {{100, 0, 0}, {80, 180, 180}},
        // Just below 0 lands on 360 once rounded to float; it must read as 0 instead.
        {{0, -1e-5f, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.in));
        Vector3 got = Quaternion::Euler(c.in).EulerAngles();
        EXPECT_TRUE(NearAngles(got, c.want, 2e-3f));
        // Guards the meaning as well as the numbers: (100, 0, 0) returns as (80, 180, 180), which
        // must still build the same rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(got), Quaternion::Euler(c.in)));
    }
}

// With the pitch at 90 only yaw minus roll can be told, 30 - 20 = 10; at -90 it is yaw plus roll,
// 30 + 20 = 50. The result puts it all in yaw and leaves roll at 0.
TEST(Quaternion, EulerAnglesAtThePoleFoldsRollIntoYaw) {
    struct Case {
        Vector3 in, want;
    };
    const Case cases[] = {
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},   // looking straight down, roll and yaw turn about one axis
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.in));
        Vector3 got = Quaternion::Euler(c.in).EulerAngles();
        // A looser tolerance than in the round trip above: near a pitch of 90 the sine hardly
        // changes, so a tiny rounding error in it becomes a much larger one in the angle.
        EXPECT_TRUE(NearAngles(got, c.want, 0.05f));
        EXPECT_TRUE(SameRotation(Quaternion::Euler(got), Quaternion::Euler(c.in), 1e-3f));
    }
}

TEST(Quaternion, SlerpAndLerpTakeTheShorterArcAndClamp) {
    Quaternion id = Quaternion::Identity();
    Quaternion yaw90 = Quaternion::AngleAxis(90, Vector3::Up());
    // The same rotation as yaw90 with the signs flipped. Blending toward it without first flipping
    // one side would take the long way round.
    Quaternion negYaw90{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    Quaternion yaw45 = Quaternion::AngleAxis(45, Vector3::Up());
    struct Case {
        const char* what;
        Quaternion got, want;
    };
    // From 170 to -170 the short arc is 20 degrees across 180, so its middle is 180, not 0. The
    // clamped forms hold t in 0 to 1, while the unclamped one at t = 2 carries 90 degrees on to
    // 180.
    const Case cases[] = {
        {"slerp half", Quaternion::Slerp(id, yaw90, 0.5f), yaw45},
        {"slerp half to -q", Quaternion::Slerp(id, negYaw90, 0.5f), yaw45},
        {"slerp through 180", Quaternion::Slerp(Quaternion::AngleAxis(170, Vector3::Up()),
                                                Quaternion::AngleAxis(-170, Vector3::Up()), 0.5f),
         Quaternion::AngleAxis(180, Vector3::Up())},
        {"slerp quarter", Quaternion::Slerp(id, yaw90, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up())},
        {"slerp t below 0", Quaternion::Slerp(id, yaw90, -1), id},
        {"slerp t above 1", Quaternion::Slerp(id, yaw90, 3), yaw90},
        {"slerp unclamped extrapolates", Quaternion::SlerpUnclamped(id, yaw90, 2),
         Quaternion::AngleAxis(180, Vector3::Up())},
        {"slerp of equal", Quaternion::Slerp(yaw90, yaw90, 0.3f), yaw90},
        {"lerp half to -q", Quaternion::Lerp(id, negYaw90, 0.5f), yaw45},
        {"lerp t above 1", Quaternion::Lerp(id, yaw90, 2), yaw90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SameRotation(c.got, c.want));
        // The result must have unit length. A plain component blend halfway between 0 and 90
        // degrees has a length of about 0.924 and needs normalizing.
        EXPECT_NEAR(Quaternion::Dot(c.got, c.got), 1, 1e-5f);
    }
}

TEST(Quaternion, LookRotation) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)));
    // A forward of length 3 gives the same result as a unit one; only its direction counts.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, -3}), Quaternion::Euler(0, 180, 0)));
    // A zero forward has no direction to look in, so the answer is exactly the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());

    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {{1, 1, 0}, Vector3::Up()},
        {{0.3f, -0.2f, -0.9f}, Vector3::Up()},
        {{0, 0, 1}, {1, 1, 0}},           // rolled: up leans toward +x
        {{0, -1, 0}, Vector3::Forward()},  // looking down, top of view toward +z
        {{-2, 0.5f, 1}, {0, 0.001f, 0}},   // a short up still counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.forward) + " up " + Str(c.up));
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q.Forward(), c.forward.Normalized()));
        // The given up need not be square to forward, so the result's up is compared with the part
        // that is. For forward (1, 1, 0) and up (0, 1, 0) that part is (-0.5, 0.5, 0), normalized
        // to about (-0.707, 0.707, 0).
        EXPECT_TRUE(Near(q.Up(), Vector3::ProjectOnPlane(c.up, c.forward).Normalized()));
    }
    // Up parallel to forward leaves the roll free; forward must still be right.
    for (Vector3 f : {Vector3::Up(), Vector3::Down()}) {
        Quaternion q = Quaternion::LookRotation(f);
        EXPECT_TRUE(Near(q.Forward(), f));
        // Also fails on NaN, which normalizing a zero-length side vector could produce here.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
    }
}

TEST(Quaternion, FromToRotationTakesFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // The last three pairs point in opposite directions. Their cross product is zero and gives no
    // axis, so one square to the vector has to be found another way. The third pair differs in
    // length alone and needs no turn.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 1}, {0, 0, 5}},
        {{0, 0, 1}, {0, 0, -1}}, {{0, 1, 0}, {0, -1, 0}},    {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.from) + " -> " + Str(c.to));
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        // The turn may be no larger than the angle between the vectors, which rules out an extra
        // twist about the target direction.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    // Turning a level forward round keeps it level rather than flipping it over.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()).Up(), Vector3::Up()));
    // A zero vector has no direction, so there is nothing to turn and the result is exactly the
    // identity.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, InverseAndAngle) {
    // The third is the identity with w negative. The last is not of unit length: its squares add
    // up to 1.77, so negating x, y and z is not enough and the inverse must also divide by that
    // sum.
    for (Quaternion q : {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-80, 250, 5), Quaternion{0, 0, 0, -1},
                         Quaternion{0.2f, -0.4f, 1.1f, 0.6f}}) {
        SCOPED_TRACE(Str(q));
        EXPECT_TRUE(Near(Quaternion::Inverse(q) * q, Quaternion::Identity()));
        EXPECT_TRUE(Near(q * Quaternion::Inverse(q), Quaternion::Identity()));
    }
    Quaternion v = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(Near(Quaternion::Inverse(v) * (v * Vector3{1, 2, 3}), {1, 2, 3}));

    Quaternion yaw90 = Quaternion::AngleAxis(90, Vector3::Up());
    struct Case {
        const char* what;
        Quaternion a, b;
        float want;
    };
    // The angle lies between 0 and 180, so a turn of 270 reads as 90. The tiny case is hard in
    // float: the cosine of half of 0.01 degrees rounds to 1, and an arc cosine of that would read
    // as 0.
    const Case cases[] = {
        {"quarter turn", Quaternion::Identity(), yaw90, 90},
        {"q and -q", yaw90, {-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w}, 0},
        {"half turn", Quaternion::Identity(), Quaternion::AngleAxis(180, Vector3::Right()), 180},
        {"long way is short", Quaternion::Identity(), Quaternion::AngleAxis(270, Vector3::Up()), 90},
        {"tiny", Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::Up()), 0.01f},
        {"relative", Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 100, 0), 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.want, 1e-3f);
    }
}

TEST(Quaternion, RotateTowardsStepsAndStopsAtTheTarget) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::AngleAxis(90, Vector3::Up());
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_TRUE(SameRotation(step, Quaternion::AngleAxis(30, Vector3::Up())));
    // A step of 100 exceeds the 90 that are left, so the target itself comes back, compared
    // exactly.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 100), to);

    // A per-frame turn arrives exactly and then stays put.
    Quaternion q = from;
    // Twelve steps of 10 degrees would make 120, past the 90 needed, so the last ones must hold
    // still at the target.
    for (int frame = 0; frame < 12; ++frame) q = Quaternion::RotateTowards(q, to, 10);
    EXPECT_EQ(q, to);
}

TEST(Mathf, AngleAndWrapHelpers) {
    struct Case {
        const char* what;
        float got, want;
    };
    // DeltaAngle lies in (-180, 180], so a half turn reads as +180 from either side and 181 as
    // -179. LerpAngle adds part of that difference to the start without wrapping: 350 + 20 * 0.5 =
    // 360, and t = 2 is clamped to 1, giving 370.
    const Case cases[] = {
        {"DeltaAngle across 0 backwards", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle across 0 forwards", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle half turn is +180", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle -180 is +180", Mathf::DeltaAngle(0, -180), 180},
        {"DeltaAngle just past half", Mathf::DeltaAngle(0, 181), -179},
        {"DeltaAngle whole turns", Mathf::DeltaAngle(720, 0), 0},
        {"DeltaAngle large inputs", Mathf::DeltaAngle(-1070, 1090), 0},
        {"Repeat negative", Mathf::Repeat(-1, 360), 359},
        {"Repeat exact length", Mathf::Repeat(360, 360), 0},
        {"Repeat above", Mathf::Repeat(725, 360), 5},
        {"PingPong rising", Mathf::PingPong(1.5f, 2), 1.5f},
        {"PingPong falling", Mathf::PingPong(3, 2), 1},
        {"PingPong negative", Mathf::PingPong(-1, 2), 1},
        {"MoveTowardsAngle short way", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle other way", Mathf::MoveTowardsAngle(10, 350, 5), 5},
        {"MoveTowardsAngle arrives", Mathf::MoveTowardsAngle(350, 10, 30), 10},
        {"LerpAngle across 0", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle clamps", Mathf::LerpAngle(350, 10, 2), 370},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got, c.want, 1e-3f);
    }
    // 360 - 1e-5 rounds to 360 in float; the result must still lie in [0, 360).
    float wrapped = Mathf::Repeat(-1e-5f, 360);
    // A result of exactly 360 would pass a tolerance check yet break code that relies on the
    // half-open range, so both bounds are tested directly.
    EXPECT_GE(wrapped, 0);
    EXPECT_LT(wrapped, 360);
}

TEST(Mathf, ScalarHelpers) {
    struct Case {
        const char* what;
        // The integer overloads are cast to float so that they fit in the same table.
        float got, want;
    };
    // InverseLerp also works on a falling range: (3.5 - 4) / (2 - 4) = 0.25. An empty range would
    // divide zero by zero, so it gives 0 instead. Sign counts zero as positive.
    const Case cases[] = {
        {"Clamp below", Mathf::Clamp(-2.0f, -1.0f, 1.0f), -1},
        {"Clamp int above", static_cast<float>(Mathf::Clamp(7, 0, 5)), 5},
        {"Clamp01", Mathf::Clamp01(1.5f), 1},
        {"Lerp clamps", Mathf::Lerp(2, 4, 1.5f), 4},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp", Mathf::InverseLerp(2, 4, 3.5f), 0.75f},
        {"InverseLerp reversed range", Mathf::InverseLerp(4, 2, 3.5f), 0.25f},
        {"InverseLerp empty range", Mathf::InverseLerp(3, 3, 3), 0},
        {"MoveTowards does not overshoot", Mathf::MoveTowards(0, 1, 5), 1},
        {"MoveTowards down", Mathf::MoveTowards(1, -1, 0.5f), 0.5f},
        {"Sign of zero", Mathf::Sign(0), 1},
        {"Sign negative", Mathf::Sign(-0.1f), -1},
        {"Abs", Mathf::Abs(-2.5f), 2.5f},
        {"Min", Mathf::Min(3.0f, -1.0f), -1},
        {"Max int", static_cast<float>(Mathf::Max(3, -1)), 3},
        {"Deg2Rad", 180 * Mathf::Deg2Rad, 3.14159265f},
        {"Rad2Deg", Mathf::PI * Mathf::Rad2Deg, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got, c.want, 1e-5f);
    }
    // 1 + 1e-7 rounds to the next float above 1, so the two values differ by the smallest possible
    // step.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // Near 1000 neighbouring floats lie about 6e-5 apart, so this pair is two steps apart and must
    // still count as equal.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0f + 1e-4f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

}  // namespace
