/*
 * Checks the arithmetic and hierarchy rules of Transform: composing local values into world
 * values, converting back, reparenting, rotating, moving, looking at a point and Euler order.
 * Every test builds its own objects, so the tests share no state and can run in any order. Most
 * set local values or call one operation, then compare world axes and positions with hand-computed
 * vectors. Those vectors take +x as right, +y as up and +z as forward, with a positive yaw turning
 * +z toward +x.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "tests/engine/MathAsserts.h"

namespace dh {
namespace {

using test::Near;
using test::Str;

// The same orientation: both world axes agree.
::testing::AssertionResult SameFacing(const Transform& t, Quaternion want) {
    // Two axes are enough, since the third is perpendicular to both. Comparing quaternion
    // components instead could reject equal orientations, because q and -q describe the same turn.
    if (Near(t.Forward(), want.Forward()) && Near(t.Up(), want.Up())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "forward " << Str(t.Forward()) << " up " << Str(t.Up()) << " vs forward "
                                         << Str(want.Forward()) << " up " << Str(want.Up());
}

// Each non-zero component of a unit vector halfway between two axes: 10 / sqrt(10*10 + 10*10) for
// the direction (0, 10, 10).
const float kRoot2 = 0.70710678f;

// A parent standing at (1, 2, 3), turned 90 degrees toward +x and scaled up.
struct Rig {
    GameObject parent{"Parent"}, child{"Child"}, grandchild{"Grandchild"};
    // The scale is a parameter so that a test can pass {1, 1, 1} to leave scale out of its sums,
    // or uneven values to tell the axes apart.
    explicit Rig(Vector3 parentScale = {2, 2, 2}) {
        parent.transform.localPosition = {1, 2, 3};
        parent.transform.localRotation = Quaternion::Euler(0, 90, 0);
        parent.transform.localScale = parentScale;
        // With false the local values are left as they are, so child and grandchild start exactly
        // at the parent's pose instead of being offset to stay at the origin.
        child.transform.SetParent(&parent.transform, false);
        grandchild.transform.SetParent(&child.transform, false);
    }
};

TEST(Transform, WorldValuesComposeThroughARotatedScaledParent) {
    Rig rig;
    Transform& child = rig.child.transform;
    child.localPosition = {1, 0, 0};  // parent's +x points to world -z and is twice as long
    child.localRotation = Quaternion::Euler(0, 90, 0);
    // The two yaws add up to 180, so one unit ahead, doubled by the parent's scale, is (0, 0, -2)
    // from the child: (1, 2, 1) becomes (1, 2, -1).
    rig.grandchild.transform.localPosition = {0, 0, 1};
    EXPECT_TRUE(Near(child.Position(), {1, 2, 1}));
    EXPECT_TRUE(Near(child.Forward(), Vector3::Back()));
    EXPECT_TRUE(Near(child.Right(), Vector3::Left()));
    EXPECT_TRUE(Near(child.Up(), Vector3::Up()));
    EXPECT_TRUE(Near(child.EulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(Near(rig.grandchild.transform.Position(), {1, 2, -1}));
    EXPECT_TRUE(Near(rig.grandchild.transform.LossyScale(), {2, 2, 2}));

    // Scale is applied along the parent's own axes before its turn.
    Rig stretched({2, 1, 3});
    // Scaling gives (2, 1, 3), the turn makes that (3, 1, -2), and adding (1, 2, 3) gives (4, 3,
    // 1). Turning before scaling would give (3, 3, 0).
    stretched.child.transform.localPosition = {1, 1, 1};
    EXPECT_TRUE(Near(stretched.child.transform.Position(), {4, 3, 1}));

    // Writing world values back gives the local values that produce them.
    for (Vector3 world : {Vector3{5, 5, 5}, Vector3{-1, 0, 2}, Vector3{1, 2, 3}}) {
        // The last of the three points is the parent's own position, where the local position has
        // to come out as zero.
        child.SetPosition(world);
        EXPECT_TRUE(Near(child.Position(), world));
        EXPECT_TRUE(Near(child.InverseTransformPoint(child.TransformPoint({0.5f, -2, 4})), {0.5f, -2, 4}));
    }
    // To face world forward under a parent yawed 90, the child needs a local yaw of -90, which is
    // reported as 270.
    child.SetRotation(Quaternion::Identity());
    EXPECT_TRUE(Near(child.Forward(), Vector3::Forward()));
    EXPECT_TRUE(Near(child.LocalEulerAngles(), {0, 270, 0}));
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    struct Case {
        const char* what;
        bool worldPositionStays;
        // Expected world values after parenting. For the local case, (3, 0, 0) doubles to (6, 0,
        // 0), turns to (0, 0, -6) and lands at (1, 2, -3); the yaws add up to 90 + 45 = 135.
        Vector3 position, scale;
        Quaternion rotation;
    };
    const Quaternion yaw45 = Quaternion::Euler(0, 45, 0);
    const Case cases[] = {
        {"world pose stays", true, {3, 0, 0}, {1, 1, 1}, yaw45},
        {"local values stay", false, {1, 2, -3}, {2, 2, 2}, Quaternion::Euler(0, 135, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        GameObject lamp("Lamp");
        lamp.transform.localPosition = {3, 0, 0};
        lamp.transform.localRotation = yaw45;
        lamp.transform.SetParent(&rig.parent.transform, c.worldPositionStays);
        EXPECT_EQ(lamp.Parent(), &rig.parent);
        // Counts direct children only: the rig's child and the lamp, not the grandchild.
        EXPECT_EQ(rig.parent.transform.Children().size(), 2u);
        EXPECT_TRUE(Near(lamp.transform.Position(), c.position));
        EXPECT_TRUE(SameFacing(lamp.transform, c.rotation));
        EXPECT_TRUE(Near(lamp.transform.LossyScale(), c.scale));

        // Back to the root: the world pose it has now is kept.
        lamp.transform.SetParent(nullptr);
        EXPECT_EQ(lamp.Parent(), nullptr);
        EXPECT_EQ(rig.parent.transform.Children().size(), 1u);
        // At the root local and world values coincide, so the world pose expected under the parent
        // must now be found in the local fields.
        EXPECT_TRUE(Near(lamp.transform.localPosition, c.position));
        EXPECT_TRUE(Near(lamp.transform.localScale, c.scale));
    }
}

// Tries a parent under its own grandchild and an object under itself. Both calls must leave the
// links and the pose untouched, since a loop would leave a walk up the parents without an end.
TEST(Transform, SetParentRefusesToMakeALoop) {
    Rig rig;
    rig.parent.transform.SetParent(&rig.grandchild.transform);
    rig.child.transform.SetParent(&rig.child.transform);
    EXPECT_EQ(rig.parent.Parent(), nullptr);
    EXPECT_EQ(rig.child.Parent(), &rig.parent);
    EXPECT_TRUE(rig.grandchild.transform.IsChildOf(rig.parent.transform));
    EXPECT_TRUE(Near(rig.parent.transform.Position(), {1, 2, 3}));
}

TEST(Transform, RotateAndTranslateUseOwnAxesOrWorldAxes) {
    struct Case {
        const char* what;
        std::function<void(Transform&)> move;
        Vector3 forward, up;
    };
    const Case cases[] = {
        // Pitched 90 (looking down, up along +z), then turned 90 about y.
        {"self euler", [](Transform& t) { t.Rotate({0, 90, 0}); }, {1, 0, 0}, {0, 0, 1}},
        {"world euler", [](Transform& t) { t.Rotate({0, 90, 0}, Space::World); }, {0, -1, 0}, {1, 0, 0}},
        {"self axis", [](Transform& t) { t.Rotate(Vector3::Up(), 90); }, {1, 0, 0}, {0, 0, 1}},
        {"world axis", [](Transform& t) { t.Rotate(Vector3::Up(), 90, Space::World); }, {0, -1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject o;
        // The starting pitch separates the two spaces: own up is now world +z, so a yaw about own
        // up swings forward to +x, while a yaw about world up leaves forward pointing down.
        o.transform.localRotation = Quaternion::Euler(90, 0, 0);
        c.move(o.transform);
        EXPECT_TRUE(Near(o.transform.Forward(), c.forward));
        EXPECT_TRUE(Near(o.transform.Up(), c.up));
    }

    // Under a turned parent, world space ignores the parent's axes and self space follows them.
    Rig rig({1, 1, 1});
    Transform& child = rig.child.transform;
    child.Rotate({90, 0, 0}, Space::World);
    EXPECT_TRUE(Near(child.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child.Up(), {0, 0, 1}));
    // Clears the first turn so that the second starts from the same pose; only the space differs
    // between the two results.
    child.localRotation = Quaternion::Identity();
    child.Rotate({90, 0, 0});
    EXPECT_TRUE(Near(child.Forward(), {0, -1, 0}));
    EXPECT_TRUE(Near(child.Up(), {1, 0, 0}));

    GameObject walker;
    walker.transform.localRotation = Quaternion::Euler(0, 90, 0);
    // Own forward is world +x here, so the first move adds to x and the second, in world space,
    // adds to z.
    walker.transform.Translate({0, 0, 2});
    EXPECT_TRUE(Near(walker.transform.Position(), {2, 0, 0}));
    walker.transform.Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(Near(walker.transform.Position(), {2, 0, 2}));
}

TEST(Transform, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
    struct Case {
        const char* what;
        // worldUp is only a hint: the expected up is perpendicular to forward, so looking at (0,
        // 10, 10) tilts it back to (0, kRoot2, -kRoot2).
        Vector3 from, target, worldUp, forward, up;
    };
    const Case cases[] = {
        {"to the right", {0, 0, 0}, {5, 0, 0}, Vector3::Up(), {1, 0, 0}, {0, 1, 0}},
        {"behind", {1, 1, 1}, {1, 1, -4}, Vector3::Up(), {0, 0, -1}, {0, 1, 0}},
        {"up and ahead", {0, 0, 0}, {0, 10, 10}, Vector3::Up(), {0, kRoot2, kRoot2}, {0, kRoot2, -kRoot2}},
        {"other up", {0, 0, 0}, {0, 0, 5}, Vector3::Right(), {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject eye;
        eye.transform.localPosition = c.from;
        eye.transform.LookAt(c.target, c.worldUp);
        EXPECT_TRUE(Near(eye.transform.Forward(), c.forward));
        EXPECT_TRUE(Near(eye.transform.Up(), c.up));
        EXPECT_TRUE(Near(eye.transform.Right(), Vector3::Cross(c.up, c.forward)));
    }

    // In a hierarchy the target is a world point; the own position is no direction at all.
    Rig rig({1, 1, 1});
    rig.child.transform.localPosition = {0, 0, 1};  // world (2, 2, 3)
    // The target differs from the child only in z, so the world forward must be +z even though the
    // parent is yawed 90.
    rig.child.transform.LookAt({2, 2, 9});
    EXPECT_TRUE(Near(rig.child.transform.Forward(), Vector3::Forward()));
    Quaternion before = rig.child.transform.localRotation;
    // The direction has zero length here and cannot be normalized into a facing, so the rotation
    // must stay as it was.
    rig.child.transform.LookAt(rig.child.transform.Position());
    EXPECT_EQ(rig.child.transform.localRotation, before);
}

// Single-axis cases fix the sign of each turn, and the paired ones fix the order. For {90, 90, 0},
// x first sends forward to -y, which the yaw leaves alone; y first would end at +x.
TEST(Transform, EulerAnglesTurnZThenXThenY) {
    struct Case {
        Vector3 euler, right, up, forward;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},   // +z toward +x
        {{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // nose down
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},   // roll: +x toward +y
        {{90, 90, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}}, // x before y
        {{90, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}, // z before x
        {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   // z before y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.euler));
        GameObject o;
        o.transform.SetLocalEulerAngles(c.euler);
        EXPECT_TRUE(Near(o.transform.Right(), c.right));
        EXPECT_TRUE(Near(o.transform.Up(), c.up));
        EXPECT_TRUE(Near(o.transform.Forward(), c.forward));
    }
}

}  // namespace
}  // namespace dh
