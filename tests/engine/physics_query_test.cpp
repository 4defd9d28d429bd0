/*
 * Casts rays and query spheres into one small scene and checks which colliders answer, how far
 * away and with what surface normal. The fixture loads the same six objects before each test, so
 * the expected numbers follow from that layout and must change with it. Rays pass through triggers
 * and disabled colliders; sphere overlaps report triggers but still leave out what is disabled or
 * inactive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/Physics.h"

namespace dh {
namespace {

nlohmann::json Thing(const std::string& name, Vector3 p, nlohmann::json collider, Vector3 euler = {0, 0, 0}) {
    return {{"name", name}, {"position", {p.x, p.y, p.z}}, {"euler", {euler.x, euler.y, euler.z}}, {"components", {collider}}};
}

class PhysicsQueries : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Default boxes are 1 wide and the default ball has radius 0.5, so Near's front face is at
        // z = 4.5 and Ball's at 7.5. Pill lies along x from -4.5 to -1.5.
        Load({Thing("Near", {0, 0, 5}, {{"type", "BoxCollider"}}),
              Thing("Trigger", {0, 0, 3}, {{"type", "BoxCollider"}, {"isTrigger", true}}),
              Thing("Off", {0, 0, 2}, {{"type", "BoxCollider"}, {"enabled", false}}),
              Thing("Turned", {3, 0, 5}, {{"type", "BoxCollider"}}, {0, 45, 0}),
              Thing("Ball", {0, 0, 8}, {{"type", "SphereCollider"}}),
              Thing("Pill", {-3, 0, 5}, {{"type", "CapsuleCollider"}, {"direction", 0}, {"height", 3}})});
    }
};

TEST_F(PhysicsQueries, RaycastFindsTheNearestSolidSurfaceItEnters) {
    const float s = 0.70710678f;
    struct Case {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
        const char* hit;  // nullptr: nothing
        float distance;
        Vector3 normal;
    };
    // Turned points an edge at the ray, at z = 5 - s; 0.2 to the side the 45 degree face lies 0.2
    // further back, hence 5.2 - s. That direction has length 2, so the row also shows that
    // distance is in world units.
    const Case cases[] = {
        {"past the trigger and the disabled box", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, "Near", 4.5f, {0, 0, -1}},
        {"short of the first box", {0, 0, 0}, {0, 0, 1}, 4.4f, nullptr, 0, {}},
        {"the box it starts in is passed", {0, 0, 5}, {0, 0, 1}, Physics::kInfinity, "Ball", 2.5f, {0, 0, -1}},
        {"a turned box's face", {3.2f, 0, 0}, {0, 0, 2}, Physics::kInfinity, "Turned", 5.2f - s, {s, 0, -s}},
        {"a capsule's side", {-3.5f, 3, 5}, {0, -1, 0}, Physics::kInfinity, "Pill", 2.5f, {0, 1, 0}},
        {"a capsule's end", {-6, 0, 5}, {1, 0, 0}, Physics::kInfinity, "Pill", 1.5f, {-1, 0, 0}},
        {"no direction", {0, 0, 0}, {0, 0, 0}, Physics::kInfinity, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, hit);
        if (!c.hit) {
            EXPECT_FALSE(found) << c.what;
            continue;
        }
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(hit.collider->gameObject->name, c.hit) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR((hit.normal - c.normal).Magnitude(), 0.0f, 1e-4f) << c.what;
        Vector3 expected = c.origin + c.direction.Normalized() * c.distance;
        EXPECT_NEAR((hit.point - expected).Magnitude(), 0.0f, 1e-4f) << c.what;
    }
}

TEST_F(PhysicsQueries, OverlapSphereListsLiveCollidersTriggersIncludedInSceneOrder) {
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject->name);
        return out;
    };
    // Reaches the trigger and Near's face (1.0 away), not the disabled box.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 1.2f)), (std::vector<std::string>{"Near", "Trigger"}));
    // Trigger ends at z = 3.5 and Near begins at 4.5, both 0.5 from this centre and so beyond the
    // radius.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4.0f}, 0.4f).empty());
    Object("Near").SetActive(false);
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 1.2f)), (std::vector<std::string>{"Trigger"}));
}

}  // namespace
}  // namespace dh
