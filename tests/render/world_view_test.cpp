/*
 * Checks the step from a scene to what gets drawn, by numbers and not by pictures. Scenes written
 * as JSON are loaded, GatherWorld turns them into a WorldView of draw items, lights and a camera,
 * and the tests read that view. The helpers around it are tested directly: local matrices, the
 * lamps that reach a box, boxes outside the view, and the surface look of a material or a size. A
 * view is a snapshot, so the tests gather again after each change to the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "app/render/WorldView.h"
#include "engine/EngineFixture.h"
#include "engine/assets/Material.h"
#include "engine/render/Camera.h"

namespace dh::test {
namespace {

class WorldViewTest : public EngineFixture {};

TEST_F(WorldViewTest, ACubeWithASolidBoxTakesTheBoxAndATriggerDoesNot) {
    Load({{{"name", "Wall"},
           {"position", {1, 1.5, 4}},
           {"components", {{{"type", "BoxCollider"}, {"size", {0.2, 3, 18}}, {"center", {0, 0.5, 0}}},
                           {{"type", "MeshRenderer"}, {"mesh", "cube"}}}}},
          {{"name", "Pickup"},
           {"scale", {0.2, 0.05, 0.3}},
           {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1.5, 2, 1.5}}},
                           {{"type", "MeshRenderer"}, {"mesh", "cube"}}}}}});
    // The second argument is the light budget, which plays no part in this test. Items are read by
    // index below, wall first, as the scene lists them.
    WorldView view = GatherWorld(engine->CurrentScene(), 8);
    ASSERT_EQ(view.items.size(), 2u);
    const Mat4& wall = view.items[0].model;
    // The unit cube's corner goes to position plus collider centre plus half the collider size: x
    // 1 + 0 + 0.1 = 1.1, y 1.5 + 0.5 + 1.5 = 3.5, z 4 + 0 + 9 = 13.
    Vector3 far = wall.TransformPoint({0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(far.x, 1.1f, 1e-4);
    EXPECT_NEAR(far.y, 3.5f, 1e-4) << "the collider's centre lifts the box";
    EXPECT_NEAR(far.z, 13, 1e-4);
    EXPECT_EQ(view.items[0].look.kind, SurfaceLook::Building) << "a wall without a material";
    Vector3 corner = view.items[1].model.TransformPoint({0.5f, 0.5f, 0.5f});
    // Half the object's own scale of 0.2. Had the trigger's 1.5 been applied too, the corner would
    // be at 0.15.
    EXPECT_NEAR(corner.x, 0.1f, 1e-4) << "a trigger volume is not the pickup's shape";
    EXPECT_EQ(view.items[1].look.kind, SurfaceLook::Metal);
}

TEST_F(WorldViewTest, TheCarriedLightComesFirstAndTheBudgetCutsTheFarthest) {
    // Far is listed before Near and the camera's light last, so plain scene order would fail the
    // checks on order below.
    Load({{{"name", "Far"}, {"position", {0, 3, 40}}, {"components", {{{"type", "Light"}, {"range", 8}}}}},
          {{"name", "Near"}, {"position", {0, 3, 2}}, {"components", {{{"type", "Light"}, {"range", 8}}}}},
          {{"name", "Off"}, {"components", {{{"type", "Light"}, {"enabled", false}}}}},
          {{"name", "Dimmed"}, {"components", {{{"type", "Light"}, {"intensity", 0}}}}},
          {{"name", "Hidden"}, {"active", false}, {"components", {{{"type", "Light"}}}}},
          {{"name", "Player"},
           {"children",
            {{{"name", "Camera"},
              {"tag", "MainCamera"},
              {"position", {0, 1.6, 0}},
              {"components", {{{"type", "Camera"}, {"fieldOfView", 70}},
                              {{"type", "Light"}, {"lightType", "spot"}, {"spotAngle", 50}}}}}}}}});
    WorldView all = GatherWorld(engine->CurrentScene(), 8);
    ASSERT_TRUE(all.hasCamera);
    EXPECT_FLOAT_EQ(all.fieldOfView, 70);
    EXPECT_NEAR(all.eye.y, 1.6f, 1e-5);
    // Far lies some 40 m from the eye with a range of 8 and is still gathered: while the budget
    // has room, distance alone does not drop a lamp.
    ASSERT_EQ(all.lights.size(), 3u) << "off, dimmed to 0 and hidden lights do not light";
    EXPECT_TRUE(all.lights[0].carried);
    EXPECT_EQ(all.lights[0].type, LightType::Spot);
    EXPECT_NEAR(all.lights[1].position.z, 2, 1e-5);

    // With room for two, the carried light takes one place and Near, about 2.4 m from the eye,
    // takes the other.
    WorldView two = GatherWorld(engine->CurrentScene(), 2);
    ASSERT_EQ(two.lights.size(), 2u);
    EXPECT_TRUE(two.lights[0].carried);
    EXPECT_NEAR(two.lights[1].position.z, 2, 1e-5) << "the far lamp is dropped";
}

TEST_F(WorldViewTest, ATorchInTheCameraHandIsThePlayersOwn) {
    // Here the light sits one level below the camera, not on the camera's own object as in the
    // test before. Lamp stands close to the eye and must still not count as carried.
    Load({{{"name", "Player"},
           {"children",
            {{{"name", "Camera"},
              {"tag", "MainCamera"},
              {"components", {{{"type", "Camera"}}}},
              {"children",
               {{{"name", "Flashlight"}, {"components", {{{"type", "Light"}, {"lightType", "spot"}}}}}}}}}}},
          {{"name", "Lamp"}, {"position", {0, 2, 1}}, {"components", {{{"type", "Light"}}}}}});
    WorldView view = GatherWorld(engine->CurrentScene(), 8);
    ASSERT_EQ(view.lights.size(), 2u);
    EXPECT_TRUE(view.lights[0].carried) << "a light on a child of the camera rides with it";
    EXPECT_EQ(view.lights[0].type, LightType::Spot);
    EXPECT_FALSE(view.lights[1].carried);
}

// Stricter than comparing floats: 0 and -0 differ here, while a NaN equals another with the same
// bits, which == would never grant.
bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// The item drawn with the given mesh; the scenes below give each drawn object a mesh of its own.
const DrawItem* ItemWithMesh(const WorldView& view, const std::string& mesh) {
    // The pointer returned leads into view.items, so the view must outlive it.
    for (const DrawItem& item : view.items)
        if (item.mesh == mesh) return &item;
    // Null is an answer too: the hiding test below uses it to show that the jar is not drawn.
    return nullptr;
}

TEST(LocalMatrices, AreTrsToTheBit) {
    // Negative zeros, mirrors, flat and huge scales, half and quarter turns (their sines and
    // cosines leave signed zeros and tiny remainders), a quaternion that is not unit length, and
    // values that are not finite, where the full products are the answer.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 positions[] = {{0, 0, 0}, {-0.0f, 1.5f, -0.0f}, {-3.25f, 1e-30f, 7e20f}, {inf, 0, 1}};
    const Quaternion rotations[] = {Quaternion::Identity(), Quaternion::Euler(0, 90, 0), Quaternion::Euler(0, 180, 0),
                                    Quaternion::Euler(-30, 47.5f, 200), Quaternion(0.3f, -0.1f, 2.0f, -0.0f),
                                    Quaternion(0, nan, 0, 1)};
    const Vector3 scales[] = {{1, 1, 1}, {-1, 2, 0.5f}, {0, -0.0f, 1}, {1e30f, 1e-30f, -7}, {1, nan, 1}};
    for (const Vector3& p : positions)
        for (const Quaternion& q : rotations)
            for (const Vector3& s : scales) {
                // A fresh transform for each of the 4 x 6 x 5 = 120 combinations, so nothing
                // carries over from the one before.
                Transform t;
                t.localPosition = p, t.localRotation = q, t.localScale = s;
                EXPECT_TRUE(SameBits(LocalMatrix(t), Mat4::TRS(p, q, s)))
                    << "position " << p.x << "," << p.y << "," << p.z << " rotation " << q.x << "," << q.y << ","
                    << q.z << "," << q.w << " scale " << s.x << "," << s.y << "," << s.z;
            }
}

TEST_F(WorldViewTest, WorldMatricesFollowTheChainWhateverTheSceneOrder) {
    // Room is turned 45 degrees about y and mirrored in z, and Shelf's quaternion is not unit
    // length, so a chain multiplied in the wrong order or with a link left out would show. Shelf
    // has no mesh: it counts only as a link between Room and Jar.
    Load({{{"name", "Room"},
           {"position", {2, 0.5, -1}},
           {"rotation", {0, 0.38268343, 0, 0.9238795}},
           {"scale", {1, 1.5, -1}},
           {"components", {{{"type", "MeshRenderer"}, {"mesh", "plane"}}}},
           {"children",
            {{{"name", "Shelf"},
              {"position", {0.4, 1, 0}},
              {"rotation", {0.1, 0.2, 0.3, 0.9}},
              {"children",
               {{{"name", "Jar"}, {"position", {0, 0.2, 0.1}}, {"scale", {0.1, 0.2, 0.1}},
                 {"components", {{{"type", "MeshRenderer"}, {"mesh", "sphere"}}}}}}}}}}},
          {{"name", "Cart"},
           {"position", {-4, 0, 3}},
           {"rotation", {0, 0.70710677, 0, 0.70710677}},
           {"components", {{{"type", "MeshRenderer"}, {"mesh", "cylinder"}}}}}});
    // Each object draws a mesh of its own; each is where its chain of parents puts it.
    auto onTheirChains = [&](const char* what, const char* jarPath, std::size_t drawn) {
        // The expected matrix is worked out from the object's parents at the time of the call, so
        // the check holds wherever reparenting leaves the shelf. A failed ASSERT leaves only this
        // lambda, and the test goes on.
        WorldView view = GatherWorld(engine->CurrentScene(), 8);
        EXPECT_EQ(view.items.size(), drawn) << what;
        for (auto [mesh, path] : {std::pair{"plane", "Room"}, {"sphere", jarPath}, {"cylinder", "Cart"}}) {
            const DrawItem* item = ItemWithMesh(view, mesh);
            ASSERT_NE(item, nullptr) << what << ": " << path;
            EXPECT_TRUE(SameBits(item->model, WorldMatrix(Object(path)))) << what << ": " << path;
        }
    };
    onTheirChains("as loaded", "Room/Shelf/Jar", 3);
    // The shelf moves onto the cart, which comes after it in the scene's order.
    Object("Room/Shelf").transform.SetParent(&Object("Cart").transform);
    onTheirChains("under a parent later in the scene", "Cart/Shelf/Jar", 3);
    // Hiding Cart takes away its own cylinder and the jar now below it, which leaves Room's plane
    // as the single item.
    Object("Cart").SetActive(false);
    WorldView hidden = GatherWorld(engine->CurrentScene(), 8);
    EXPECT_EQ(ItemWithMesh(hidden, "sphere"), nullptr) << "a hidden parent later in the scene hides the jar";
    EXPECT_EQ(hidden.items.size(), 1u);
    Object("Cart").SetActive(true);
    onTheirChains("shown again", "Cart/Shelf/Jar", 3);
}

TEST_F(WorldViewTest, TheViewIsFromTheCameraMainOfPicks) {
    // The two cameras differ in field of view (40 and 70) and in x (1 and 0), so a view taken from
    // the wrong one fails on both.
    Load({{{"name", "Spare"}, {"position", {1, 0, 0}}, {"components", {{{"type", "Camera"}, {"fieldOfView", 40}}}}},
          {{"name", "Eye"},
           {"tag", "MainCamera"},
           {"position", {0, 1.6, 0}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 70}}}}}});
    const Scene& scene = engine->CurrentScene();
    auto viewIsFrom = [&](const char* what) {
        WorldView view = GatherWorld(scene, 8);
        // The expected camera comes from MainOf itself: the test holds GatherWorld to the same
        // choice, and the labels say which case is being tried.
        const Camera* main = Camera::MainOf(scene);
        ASSERT_EQ(view.hasCamera, main != nullptr) << what;
        // Without a camera there is nothing to compare, and main must not be dereferenced.
        if (!main) return;
        EXPECT_EQ(view.fieldOfView, main->fieldOfView) << what;
        EXPECT_EQ(view.eye.x, main->transform->Position().x) << what;
    };
    viewIsFrom("the tagged camera, though later");
    Get<Camera>("Eye").enabled = false;
    viewIsFrom("the first camera when the tagged one is off");
    // Eye's camera is still disabled at this point, so hiding Spare leaves no usable camera.
    Object("Spare").SetActive(false);
    viewIsFrom("no camera at all");
}

TEST(LampCulling, OnlyLampsWhoseRangeReachesTheBoxLightIt) {
    // A wall 4 m long, turned a quarter about y: its box is 0.2 wide in x and 4 long in z.
    Bounds wall = MeshBounds(Mat4::TRS({10, 1.5f, 0}, Quaternion::Euler(0, 90, 0), {4, 3, 0.2f}));
    EXPECT_NEAR(wall.min.x, 9.9f, 1e-4);
    EXPECT_NEAR(wall.max.z, 2.0f, 1e-4);
    LightItem near, edge, far, sun, spare;
    // Distances are taken to the box, not its centre: near is 0.9 m away with a range of 2 and
    // reaches, edge is 2.5 m away with 2.4 and misses, far is 9.9 m away with 9 and misses.
    near.position = {9, 1, 0}, near.range = 2;
    edge.position = {10, 1.5f, 4.5f}, edge.range = 2.4f;  // 2.5 m past the wall's end
    far.position = {0, 1, 0}, far.range = 9;
    sun.type = LightType::Directional, sun.position = {0, 100, 0}, sun.range = 1;
    // Inside the box, so its distance is 0.
    spare.position = {10, 1, 1}, spare.range = 5;
    std::vector<const LightItem*> lights{&near, &edge, &far, &sun, &spare};
    // The caller owns the array, and it must hold as many entries as the budget passed in, 8 at
    // most here. Lamps land in it in the order of the input list.
    const LightItem* out[8];
    ASSERT_EQ(LampsReaching(wall, lights, 8, out), 3);
    EXPECT_EQ(out[0], &near);
    EXPECT_EQ(out[1], &sun) << "a directional light reaches everything";
    EXPECT_EQ(out[2], &spare);
    EXPECT_EQ(LampsReaching(wall, lights, 2, out), 2) << "the budget keeps the first that reach";
    EXPECT_EQ(out[1], &sun);
    EXPECT_FLOAT_EQ(wall.DistanceTo({10, 1.5f, 0}), 0) << "inside";
}

TEST(ViewCulling, OnlyBoxesWhollyBeyondOneSideOfTheViewAreLeftOut) {
    // The eye at the origin looking along +z with a 60 degree view, square, 0.1 to 50 m.
    Mat4 clip = Mat4::Perspective(60, 1, 0.1f, 50) * Mat4::View({0, 0, 0}, Quaternion::Identity());
    // Each case is a box, given by its corners, and whether it may be left out. At 30 degrees to
    // each side the view reaches about 2.9 m at z 5, so a box starting at x 6 is outside and one
    // starting at x 2 is partly in. The floor has no corner in view, as at z 20 the view reaches
    // only 11.5 m, but its corners are not all beyond the same side, so it must be kept.
    struct Case {
        Vector3 min, max;
        bool outside;
        const char* what;
    } cases[] = {
        {{-0.5f, -0.5f, 4}, {0.5f, 0.5f, 5}, false, "ahead"},
        {{-0.5f, -0.5f, -5}, {0.5f, 0.5f, -4}, true, "behind"},
        {{6, -0.5f, 4}, {7, 0.5f, 5}, true, "off to the right"},
        {{2, -0.5f, 4}, {7, 0.5f, 5}, false, "straddling the right edge"},
        {{-0.5f, -0.5f, 60}, {0.5f, 0.5f, 61}, true, "past the far plane"},
        {{-20, -1, -20}, {20, 0, 20}, false, "a floor round the eye"},
    };
    for (const Case& c : cases) EXPECT_EQ(OutsideClip(clip, {c.min, c.max}), c.outside) << c.what;
}

TEST(SurfaceLooks, MaterialsNameTheirSurfaceAndDefaultsFollowSize) {
    Material m;
    m.Read({{"texture", "painting"}, {"color", {0.5, 0.4, 0.3}}, {"torn", true}, {"scale", 2}});
    SurfaceLook look = LookOf(m);
    EXPECT_EQ(look.kind, SurfaceLook::Painting);
    EXPECT_TRUE(look.torn);
    EXPECT_FLOAT_EQ(look.scale, 2);
    // A new material, so the torn flag read above cannot linger: leaving the key out means not
    // torn.
    Material full;
    full.Read({{"texture", "painting"}});
    EXPECT_FALSE(LookOf(full).torn) << "the completed painting draws whole";
    Material odd;
    // A texture name without a look of its own falls back to Plain.
    odd.Read({{"texture", "marble"}});
    EXPECT_EQ(LookOf(odd).kind, SurfaceLook::Plain);

    // Without a material the size decides: longest sides of 18, 2.2 and 0.3 give three different
    // looks. The last size is the Pickup's scale from the first test, which got Metal there too.
    EXPECT_EQ(DefaultLook({10, 1, 18}).kind, SurfaceLook::Building);
    EXPECT_EQ(DefaultLook({1.2f, 2.2f, 0.08f}).kind, SurfaceLook::Wood);
    EXPECT_EQ(DefaultLook({0.2f, 0.05f, 0.3f}).kind, SurfaceLook::Metal);
}

}  // namespace
}  // namespace dh::test
