#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Shapes.h"

namespace dh {

// A volume of the physics world. Solid colliders stop character controllers; trigger colliders
// (isTrigger) raise enter, stay and leave events with the bodies that overlap them. A disabled
// collider, or one on an inactive object, takes no part in either.
class Collider : public Component {
public:
    bool isTrigger = false;
    // A collider marked as a kinematic body counts as a body against trigger volumes, like a
    // character controller or a navigation agent does.
    bool kinematicBody = false;
    Vector3 center{0, 0, 0};  // in the object's local space

    // The collider's world-space bounding box, for broad-phase tests.
    struct Bounds {
        Vector3 min, max;
    };
    virtual Bounds WorldBounds() const = 0;
    // The exact world-space shape, from the object's current transform.
    virtual Shape WorldShape() const = 0;
    // Whether this collider takes part now: enabled, on an active object that is not being
    // destroyed.
    bool IsLive() const { return enabled && IsActiveAndEnabled() && !gameObject->IsDestroyed(); }
};

// A box of `size` around `center`, turned and scaled with its object.
class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    Bounds WorldBounds() const override;
    Shape WorldShape() const override;
};

// A sphere around `center`; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Bounds WorldBounds() const override;
    Shape WorldShape() const override;
};

// A capsule along one local axis (direction 0 = x, 1 = y, 2 = z); `height` includes both caps.
// The height scales with that axis, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    Bounds WorldBounds() const override;
    Shape WorldShape() const override;
};

}  // namespace dh
