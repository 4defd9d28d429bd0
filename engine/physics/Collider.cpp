/*
 * Turns each collider's local fields and its object's transform into a world-space shape, and
 * derives the bounding box from that shape. Nothing is cached, so each call reflects the transform
 * at that moment. Spheres and capsules both become Capsule shapes, boxes become OrientedBox. The
 * constants at the end tie each type's name to its list of fields.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace dh {

namespace {

Collider::Bounds BoundsOf(const Shape& shape) {
    Aabb b = shape.Bounds();
    return {b.min, b.max};
}

}  // namespace

Shape BoxCollider::WorldShape() const {
    Quaternion rotation = transform->Rotation().Normalized();
    OrientedBox box;
    box.center = transform->TransformPoint(center);
    box.axis[0] = rotation * Vector3::Right();
    box.axis[1] = rotation * Vector3::Up();
    box.axis[2] = rotation * Vector3::Forward();
    // Abs keeps the half extents positive under a mirrored scale: size 2 with scale -3 gives 3,
    // not -3.
    box.half = Vector3::Abs(Vector3::Scale(size, transform->LossyScale())) * 0.5f;
    return Shape::Of(box);
}

Shape SphereCollider::WorldShape() const {
    Vector3 s = Vector3::Abs(transform->LossyScale());
    Vector3 c = transform->TransformPoint(center);
    // Both ends coincide, so a sphere is a capsule whose core has no length.
    return Shape::Of(Capsule{c, c, std::fabs(radius) * std::max({s.x, s.y, s.z})});
}

Shape CapsuleCollider::WorldShape() const {
    // Out-of-range directions fall to x or z, which keeps the array lookups below in bounds.
    int axis = std::clamp(direction, 0, 2);
    Vector3 s = Vector3::Abs(transform->LossyScale());
    const float scales[3] = {s.x, s.y, s.z};
    float lengthScale = scales[axis];
    float radiusScale = std::max(scales[(axis + 1) % 3], scales[(axis + 2) % 3]);
    float r = std::fabs(radius) * radiusScale;
    // A height shorter than the two caps leaves a sphere.
    float halfCore = std::max(0.0f, std::fabs(height) * lengthScale * 0.5f - r);
    const Vector3 localAxes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 along = transform->Rotation().Normalized() * localAxes[axis];
    Vector3 c = transform->TransformPoint(center);
    // The ends are the cap centres, not the tips: radius 0.5 and height 2 at scale 1 give a
    // halfCore of 0.5, with tips 1 from the centre.
    return Shape::Of(Capsule{c - along * halfCore, c + along * halfCore, r});
}

Collider::Bounds BoxCollider::WorldBounds() const { return BoundsOf(WorldShape()); }
Collider::Bounds SphereCollider::WorldBounds() const { return BoundsOf(WorldShape()); }
Collider::Bounds CapsuleCollider::WorldBounds() const { return BoundsOf(WorldShape()); }

namespace {

// A collider field takes any of the three shapes.
const ComponentKindName colliderKind{typeid(Collider), "collider"};
const ComponentType<BoxCollider> boxColliderType{"BoxCollider",
                                                 ColliderFields<BoxCollider>({Field("size", &BoxCollider::size)})};
const ComponentType<SphereCollider> sphereColliderType{
    "SphereCollider", ColliderFields<SphereCollider>({Field("radius", &SphereCollider::radius)})};
const ComponentType<CapsuleCollider> capsuleColliderType{
    "CapsuleCollider",
    ColliderFields<CapsuleCollider>({Field("radius", &CapsuleCollider::radius),
                                     Field("height", &CapsuleCollider::height),
                                     Field("direction", &CapsuleCollider::direction)})};

}  // namespace

}  // namespace dh
