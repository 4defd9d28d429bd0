/*
 * Answers ray and sphere queries by placing the live colliders of a scene afresh for each call and
 * testing their shapes one by one. The overloads without a scene pass on the engine's current one.
 * A ray query narrows to the nearest hit, while a sphere query gathers all that touch.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace dh {

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) {
    return Raycast(Engine::Current().CurrentScene(), origin, direction, maxDistance, hit);
}

bool Physics::Raycast(const Scene& scene, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) {
    Vector3 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (dir == Vector3::Zero() || !(maxDistance >= 0)) return false;
    bool found = false;
    for (const PlacedCollider& p : PlaceColliders(scene, [](const Collider& c) { return !c.isTrigger; })) {
        RayHit h;
        // Once something is hit, farther colliders fail inside RayCast. On a miss the caller's hit
        // stays untouched.
        float limit = found ? hit.distance : maxDistance;
        if (!RayCast(origin, dir, limit, p.shape, h)) continue;
        // Equal distances keep the earlier collider in scene order.
        if (found && h.distance >= hit.distance) continue;
        hit = {p.collider, origin + dir * h.distance, h.normal, h.distance};
        found = true;
    }
    return found;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius) {
    return OverlapSphere(Engine::Current().CurrentScene(), center, radius);
}

std::vector<Collider*> Physics::OverlapSphere(const Scene& scene, Vector3 center, float radius) {
    Shape probe = Shape::Of(Capsule{center, center, std::fabs(radius)});
    Aabb bounds = probe.Bounds();
    std::vector<Collider*> touching;
    for (const PlacedCollider& p : PlaceColliders(scene, [](const Collider&) { return true; }))
        if (p.bounds.Overlaps(bounds) && Overlap(probe, p.shape)) touching.push_back(p.collider);
    return touching;
}

}  // namespace dh
