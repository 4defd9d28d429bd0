#pragma once
#include "engine/math/Vector3.h"

namespace dh {

// World-space geometry of the physics world. A box is oriented (its axes are unit and
// orthogonal); a sphere is a capsule whose segment is a single point, so every rounded shape is
// "the points within radius of a segment".
struct OrientedBox {
    Vector3 center;
    Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 half{0.5f, 0.5f, 0.5f};

    Vector3 ToLocal(Vector3 world) const;
    Vector3 ToWorld(Vector3 local) const;
};

struct Capsule {
    Vector3 a, b;  // the ends of the core segment; equal for a sphere
    float radius = 0.5f;
};

struct Aabb {
    Vector3 min, max;
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    Aabb Expanded(float by) const { return {min - Vector3(by, by, by), max + Vector3(by, by, by)}; }
};

struct Shape {
    enum class Kind { Box, Capsule };
    Kind kind = Kind::Box;
    OrientedBox box;
    Capsule capsule;

    static Shape Of(const OrientedBox& b) { return {Kind::Box, b, {}}; }
    static Shape Of(const Capsule& c) { return {Kind::Capsule, {}, c}; }
    Aabb Bounds() const;
};

// Closest points between two sets; `distance` is 0 when they intersect.
struct ClosestPoints {
    Vector3 onFirst, onSecond;
    float distance = 0;
};
ClosestPoints SegmentSegment(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1);
// Exact: the squared distance from a point moving along the segment to the box is a convex
// piecewise quadratic, minimised piece by piece. `segmentT` is where on the segment (0..1).
ClosestPoints SegmentBox(Vector3 p0, Vector3 p1, const OrientedBox& box, float* segmentT = nullptr);

// Touching counts as overlapping.
bool Overlap(const OrientedBox& a, const OrientedBox& b);
bool Overlap(const OrientedBox& a, const Capsule& b);
bool Overlap(const Capsule& a, const Capsule& b);
bool Overlap(const Shape& a, const Shape& b);

// Where a capsule touches a shape. `normal` points from the shape toward the capsule, `depth` is
// how far the capsule reaches into it (negative: the gap). `walkableSurface` is the most upward of
// the shape's surfaces at the contact point: a box's edge or corner belongs to several faces.
struct Contact {
    Vector3 normal{0, 1, 0};
    Vector3 point;
    float depth = 0;
    Vector3 surfaceUp{0, 1, 0};
};
Contact CapsuleContact(const Capsule& body, const Shape& other);

// The first point where a ray from outside enters the shape, within maxDistance. A ray that
// starts inside the shape does not hit it.
struct RayHit {
    float distance = 0;
    Vector3 normal;
};
bool RayCast(Vector3 origin, Vector3 unitDirection, float maxDistance, const Shape& shape, RayHit& hit);

}  // namespace dh
