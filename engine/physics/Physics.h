#pragma once
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace dh {

class Scene;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;  // of the surface hit, facing back along the ray
    float distance = 0;
};

// Questions about the physics world of the current scene, answered from where everything stands
// now. Only live colliders take part.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest solid (non-trigger) collider the ray enters within maxDistance; a collider the
    // ray starts inside is not hit, so a pursuer may look out from its own body. A zero direction
    // hits nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit) {
        return Raycast(origin, direction, kInfinity, hit);
    }
    static bool Raycast(const Scene& scene, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit);

    // Every collider, solid or trigger, that touches the sphere, in scene order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius);
    static std::vector<Collider*> OverlapSphere(const Scene& scene, Vector3 center, float radius);
};

}  // namespace dh
