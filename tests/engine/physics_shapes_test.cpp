/*
 * Checks the geometry under the colliders: the world-space shape a collider yields, the overlap
 * test between two shapes, and the closest points of a segment and a box. In the overlap table a
 * ShapeCase goes through Make, which builds an object with a collider; WorldShape then applies the
 * object's position, turn and scale, and Overlap judges the pair. The last test leaves geometry
 * aside and loads colliders from scene JSON to see their fields filled.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shapes.h"

namespace dh {
namespace {

// One collider of an overlap case, placed on its own object.
struct ShapeCase {
    // The helpers below fill the first members by position, so moving a member means changing
    // their braces too.
    char kind;  // 'b'ox, 's'phere, 'c'apsule
    Vector3 position;
    Vector3 euler{0, 0, 0};
    Vector3 scale{1, 1, 1};
    Vector3 size{1, 1, 1};  // boxes
    float radius = 0.5f;    // spheres and capsules
    // Measured over both caps: radius 0.5 and height 2 leave a core segment of length 1, with the
    // tips 1 from the centre.
    float height = 2.0f;
    int direction = 1;
};

ShapeCase Box(Vector3 p, Vector3 euler = {0, 0, 0}, Vector3 scale = {1, 1, 1}) { return {'b', p, euler, scale}; }
ShapeCase Sphere(Vector3 p, float r, Vector3 scale = {1, 1, 1}) {
    ShapeCase s{'s', p, {0, 0, 0}, scale};
    s.radius = r;
    return s;
}
ShapeCase CapsuleAlong(int direction, Vector3 p, float r, float height) {
    ShapeCase s{'c', p};
    s.radius = r;
    s.height = height;
    s.direction = direction;
    return s;
}

// Any kind other than 'b' or 's' becomes a capsule. The collider lives in the scene, so the
// reference is good only as long as the scene is.
Collider& Make(Scene& scene, const ShapeCase& s) {
    GameObject& o = scene.CreateObject("shape");
    o.transform.localPosition = s.position;
    o.transform.SetLocalEulerAngles(s.euler);
    o.transform.localScale = s.scale;
    if (s.kind == 'b') {
        auto& b = o.AddComponent<BoxCollider>();
        b.size = s.size;
        return b;
    }
    if (s.kind == 's') {
        auto& sp = o.AddComponent<SphereCollider>();
        sp.radius = s.radius;
        return sp;
    }
    auto& c = o.AddComponent<CapsuleCollider>();
    c.radius = s.radius;
    c.height = s.height;
    c.direction = s.direction;
    return c;
}

// Capsule rows follow from the core segment. With height 3 and radius 0.25 it ends at z = 1.25:
// the sphere at z = 1.2 is 0.49 away, within the summed radii of 0.5, while at z = 1.6 it is
// sqrt(0.49² + 0.35²) = 0.60 away.
TEST(PhysicsShapes, OverlapTableCoversEveryPairOfKinds) {
    struct Case {
        const char* what;
        ShapeCase a, b;
        bool overlap;
    };
    // A unit box turned 45 degrees reaches 0.7071 from its centre: placed at 1.2 its edge is at
    // 0.493, inside the other box's face at 0.5, and at 1.22 it is at 0.513, outside. Both skew
    // boxes reach 0.7071 along x, so 1.414 is their limit. The sphere at (0.8, 0.8) is 0.424 from
    // the box's edge, between the radii 0.4 and 0.45.
    const Case cases[] = {
        {"boxes overlapping", Box({0, 0, 0}), Box({0.9f, 0, 0}), true},
        {"boxes face to face count as touching", Box({0, 0, 0}), Box({1.0f, 0, 0}), true},
        {"boxes just apart", Box({0, 0, 0}), Box({1.01f, 0, 0}), false},
        {"box turned 45 deg reaches in with its edge", Box({0, 0, 0}), Box({1.2f, 0, 0}, {0, 45, 0}), true},
        {"box turned 45 deg just short though the bounds overlap", Box({0, 0, 0}), Box({1.22f, 0, 0}, {0, 45, 0}),
         false},
        // Only the axis across both edges separates these two; the face axes all overlap.
        {"skew edges just apart", Box({0, 0, 0}, {0, 0, 45}), Box({1.464f, 0, 0}, {0, 45, 0}), false},
        {"skew edges crossing", Box({0, 0, 0}, {0, 0, 45}), Box({1.364f, 0, 0}, {0, 45, 0}), true},
        {"scaled box reaches as far as size times scale", Box({0, 0, 0}, {}, {4, 1, 1}), Box({2.45f, 0, 0}), true},
        {"sphere off a box edge just apart", Box({0, 0, 0}), Sphere({0.8f, 0.8f, 0}, 0.4f), false},
        {"sphere over a box edge", Box({0, 0, 0}), Sphere({0.8f, 0.8f, 0}, 0.45f), true},
        {"sphere grows with its largest scale axis", Sphere({0, 0, 0}, 0.5f, {1, 3, 1}), Box({1.9f, 0, 0}), true},
        {"capsule end cap touching a box face", CapsuleAlong(0, {0, 0, 0}, 0.5f, 2), Box({1.5f, 0, 0}), true},
        {"capsule end cap just short of a box", CapsuleAlong(0, {0, 0, 0}, 0.5f, 2), Box({1.52f, 0, 0}), false},
        {"upright capsule against a turned box's edge", CapsuleAlong(1, {0, 0, 0}, 0.3f, 2),
         Box({0.9f, 0, 0}, {0, 45, 0}), true},
        {"upright capsule beside a turned box", CapsuleAlong(1, {0, 0, 0}, 0.3f, 2), Box({1.05f, 0, 0}, {0, 45, 0}),
         false},
        {"crossing capsules", CapsuleAlong(0, {0, 0, 0}, 0.5f, 3), CapsuleAlong(2, {0, 0.99f, 0}, 0.5f, 3), true},
        {"crossing capsules just apart", CapsuleAlong(0, {0, 0, 0}, 0.5f, 3), CapsuleAlong(2, {0, 1.01f, 0}, 0.5f, 3),
         false},
        {"sphere beside a capsule's core", CapsuleAlong(2, {0, 0, 0}, 0.25f, 3), Sphere({0, 0.49f, 1.2f}, 0.25f),
         true},
        {"sphere past a capsule's end", CapsuleAlong(2, {0, 0, 0}, 0.25f, 3), Sphere({0, 0.49f, 1.6f}, 0.25f), false},
        {"spheres just apart", Sphere({0, 0, 0}, 0.5f), Sphere({1.001f, 0, 0}, 0.5f), false},
    };
    for (const Case& c : cases) {
        Scene scene;
        Shape a = Make(scene, c.a).WorldShape();
        Shape b = Make(scene, c.b).WorldShape();
        EXPECT_EQ(Overlap(a, b), c.overlap) << c.what;
        // The answer must not depend on argument order, so pairs of different kinds are tried from
        // both sides.
        EXPECT_EQ(Overlap(b, a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(PhysicsShapes, ChildColliderFollowsItsParentsTurnAndScale) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform.SetLocalEulerAngles({0, 90, 0});
    parent.transform.localScale = {2, 1, 1};
    GameObject& child = scene.CreateObject("child", &parent);
    child.transform.localPosition = {1, 0, 0};
    Shape box = child.AddComponent<BoxCollider>().WorldShape();
    // Turned 90 deg about y, the parent's doubled x runs along world -z: the box spans z -3..-1.
    auto probe = [](Vector3 p) { return Shape::Of(Capsule{p, p, 0.1f}); };
    // Each probe is a capsule with both ends in one point, a ball of radius 0.1. At z = -0.85 it
    // is 0.15 short of the box, at -3.05 only 0.05 past it. The last one is 0.15 beyond the half
    // width of 0.5, so the doubled scale must not show up along world x.
    EXPECT_FALSE(Overlap(box, probe({0, 0, -0.85f})));
    EXPECT_TRUE(Overlap(box, probe({0, 0, -1.05f})));
    EXPECT_TRUE(Overlap(box, probe({0, 0, -3.05f})));
    EXPECT_FALSE(Overlap(box, probe({0.65f, 0, -2})));
}

TEST(PhysicsShapes, ControllerCapsuleStaysUprightWhateverTheObjectsTurn) {
    Scene scene;
    GameObject& o = scene.CreateObject("player");
    o.transform.SetLocalEulerAngles({0, 30, 90});
    auto& cc = o.AddComponent<CharacterController>();
    cc.radius = 0.3f;
    cc.height = 1.8f;
    Capsule c = cc.WorldShape().capsule;
    // The cap centres lie height / 2 - radius = 0.9 - 0.3 = 0.6 above and below the middle,
    // although the 90 degree turn about z would lay a capsule that followed it flat.
    EXPECT_NEAR(c.a.y, -0.6f, 1e-5f);
    EXPECT_NEAR(c.b.y, 0.6f, 1e-5f);
    // Equal only if the axis has no x or z part and b is above a.
    EXPECT_NEAR((c.b - c.a).y, (c.b - c.a).Magnitude(), 1e-6f);
    EXPECT_FLOAT_EQ(c.radius, 0.3f);
}

TEST(PhysicsShapes, SegmentBoxFindsTheClosestPointsOfSkewSegments) {
    OrientedBox unit;
    // A segment passing over a corner diagonally: the closest point is the corner itself.
    ClosestPoints cp = SegmentBox({1.5f, 1.5f, -1}, {-0.5f, 1.5f, 1}, unit);
    EXPECT_NEAR(cp.onSecond.x, 0.5f, 1e-5f);
    EXPECT_NEAR(cp.onSecond.y, 0.5f, 1e-5f);
    // The segment runs at y = 1.5 and the box's top is at 0.5, so no point of it comes nearer than
    // 1.0.
    EXPECT_NEAR(cp.distance, 1.0f, 1e-5f);
    // Through the box: distance zero.
    EXPECT_FLOAT_EQ(SegmentBox({-2, 0.1f, 0}, {2, 0.1f, 0}, unit).distance, 0.0f);
}

class PhysicsRegistration : public test::EngineFixture {};

TEST_F(PhysicsRegistration, SceneFilesFillEveryColliderField) {
    // The controller's isGrounded, velocity, isTrigger and kinematicBody are given but not read
    // back; for them the test shows only that a scene with these keys loads.
    Load({{{"name", "Box"},
           {"components",
            {{{"type", "BoxCollider"}, {"isTrigger", true}, {"kinematicBody", true}, {"center", {1, 2, 3}},
              {"size", {4, 5, 6}}, {"enabled", false}}}}},
          {{"name", "Ball"}, {"components", {{{"type", "SphereCollider"}, {"radius", 0.25}}}}},
          {{"name", "Pill"},
           {"components", {{{"type", "CapsuleCollider"}, {"radius", 0.2}, {"height", 3}, {"direction", 2}}}}},
          {{"name", "Player"},
           {"components",
            {{{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.6}, {"slopeLimit", 40},
              {"stepOffset", 0.2}, {"skinWidth", 0.02}, {"center", {0, 0.8, 0}}, {"isGrounded", false},
              {"velocity", {0, 0, 0}}, {"isTrigger", false}, {"kinematicBody", false}}}}}});
    auto& box = Get<BoxCollider>("Box");
    EXPECT_TRUE(box.isTrigger);
    EXPECT_TRUE(box.kinematicBody);
    EXPECT_FALSE(box.enabled);
    EXPECT_EQ(box.center, Vector3(1, 2, 3));
    EXPECT_EQ(box.size, Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(Get<SphereCollider>("Ball").radius, 0.25f);
    EXPECT_EQ(Get<CapsuleCollider>("Pill").direction, 2);
    EXPECT_FLOAT_EQ(Get<CapsuleCollider>("Pill").height, 3.0f);
    auto& cc = Get<CharacterController>("Player");
    EXPECT_FLOAT_EQ(cc.radius, 0.4f);
    EXPECT_FLOAT_EQ(cc.height, 1.6f);
    EXPECT_FLOAT_EQ(cc.slopeLimit, 40.0f);
    EXPECT_FLOAT_EQ(cc.stepOffset, 0.2f);
    EXPECT_FLOAT_EQ(cc.skinWidth, 0.02f);
    EXPECT_EQ(cc.center, Vector3(0, 0.8f, 0));
}

}  // namespace
}  // namespace dh
