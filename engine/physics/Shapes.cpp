/*
 * Geometry behind the collision queries: closest points, overlap tests, contacts and ray casts for
 * oriented boxes and capsules. Capsules reduce to their core segment plus a radius, so
 * SegmentSegment and SegmentBox give the distances on which capsule overlaps and contacts rest.
 * Box pairs use separating axes instead, and rays solve for the entry distance directly. Box work
 * happens in the box's own frame, which keeps distances only while its axes are unit length and
 * perpendicular. The functions hold no state.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// A direction for a contact whose cores meet, where the closest points say nothing: sideways
// away from the other shape's middle, or up when they share a vertical line.
Vector3 SeparationFallback(Vector3 from, Vector3 to) {
    Vector3 d = from - to;
    d.y = 0;
    // The squared length is checked first because a near-zero vector has no usable direction.
    if (d.SqrMagnitude() > 1e-12f) return d.Normalized();
    return Vector3::Up();
}

// Solves t*t + 2*b*t + c = 0 for the nearer root, which holds only for a unit dir. From 5 away,
// straight at a sphere of radius 1: b = -5, c = 24, h = 1, so t = 4. A negative t means the sphere
// lies behind or the origin is inside it, and both count as a miss.
bool RaySphere(Vector3 origin, Vector3 dir, Vector3 center, float radius, float& t) {
    Vector3 oc = origin - center;
    float b = Vector3::Dot(oc, dir);
    float c = oc.SqrMagnitude() - radius * radius;
    float h = b * b - c;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    return t >= 0;
}

// Tests the two end spheres and then the side of the cylinder between them, keeping the smallest
// t. bestT and normal are written only when something is hit.
bool RayCapsule(Vector3 origin, Vector3 dir, const Capsule& cap, float& bestT, Vector3& normal) {
    bool found = false;
    auto consider = [&](float t, Vector3 n) {
        if (!found || t < bestT) {
            bestT = t;
            normal = n;
            found = true;
        }
    };
    float t = 0;
    if (RaySphere(origin, dir, cap.a, cap.radius, t)) consider(t, (origin + dir * t - cap.a).Normalized());
    if (RaySphere(origin, dir, cap.b, cap.radius, t)) consider(t, (origin + dir * t - cap.b).Normalized());
    Vector3 ba = cap.b - cap.a;
    Vector3 oa = origin - cap.a;
    float baba = ba.SqrMagnitude();
    if (baba > 1e-12f) {
        float bard = Vector3::Dot(ba, dir);
        float baoa = Vector3::Dot(ba, oa);
        float rdoa = Vector3::Dot(dir, oa);
        // The cylinder equation is multiplied through by baba, the squared axis length, so the
        // axis need not be normalized. A shrinks to zero as the ray turns parallel to the axis.
        float A = baba - bard * bard;
        float B = baba * rdoa - baoa * bard;
        float C = baba * oa.SqrMagnitude() - baoa * baoa - cap.radius * cap.radius * baba;
        float h = B * B - A * C;
        // A ray along the axis meets only the end spheres.
        if (A > 1e-6f * baba && h >= 0) {
            t = (-B - std::sqrt(h)) / A;
            // Position along the axis, also scaled by baba: 0 is at cap.a and baba at cap.b.
            // Beyond those ends the infinite cylinder is not part of the capsule, and the spheres
            // have covered the caps.
            float y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) {
                Vector3 onAxis = cap.a + ba * (y / baba);
                consider(t, (origin + dir * t - onAxis).Normalized());
            }
        }
    }
    return found;
}

}  // namespace

Vector3 OrientedBox::ToLocal(Vector3 world) const {
    Vector3 d = world - center;
    return {Vector3::Dot(d, axis[0]), Vector3::Dot(d, axis[1]), Vector3::Dot(d, axis[2])};
}

Vector3 OrientedBox::ToWorld(Vector3 local) const {
    return center + axis[0] * local.x + axis[1] * local.y + axis[2] * local.z;
}

Aabb Shape::Bounds() const {
    if (kind == Kind::Capsule) {
        Vector3 r{capsule.radius, capsule.radius, capsule.radius};
        return {Min(capsule.a, capsule.b) - r, Max(capsule.a, capsule.b) + r};
    }
    Vector3 e;
    for (int i = 0; i < 3; ++i) {
        float h = Component(box.half, i);
        // Each box axis adds its absolute components times its half extent. A box with half
        // extents of 0.5 turned 45 degrees about y reaches 0.5 * 0.707 twice along x, about 0.707.
        e += Vector3(std::fabs(box.axis[i].x), std::fabs(box.axis[i].y), std::fabs(box.axis[i].z)) * h;
    }
    return {box.center - e, box.center + e};
}

// Finds the parameters s and t, each from 0 to 1, of the closest points. Segments of zero length
// are treated as points, which spheres and the ray origin test in RayCast rely on.
ClosestPoints SegmentSegment(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1) {
    Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) {
        s = t = 0;
    } else if (a <= kTiny) {
        t = Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            // Zero for parallel segments. The test below scales with a * e so that it does not
            // depend on the segments' lengths.
            float denom = a * e - b * b;
            // Parallel segments: any point of the overlap will do; start from p0.
            s = denom > 1e-7f * a * e ? Clamp01((b * f - c * e) / denom) : 0;
            t = (b * s + f) / e;
            // When t leaves its range it is pinned to an end of the second segment, and s must
            // then be solved again for that fixed point; keeping the old s would give a pair that
            // is not the closest.
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    ClosestPoints out;
    out.onFirst = p0 + d1 * s;
    out.onSecond = q0 + d2 * t;
    out.distance = (out.onFirst - out.onSecond).Magnitude();
    return out;
}

// Splits the segment where it crosses the planes of the box's faces, minimizes the distance on
// each piece and keeps the best. segmentT may be null; otherwise it receives the parameter of the
// closest point, from p0 at 0 to p1 at 1.
ClosestPoints SegmentBox(Vector3 p0, Vector3 p1, const OrientedBox& box, float* segmentT) {
    Vector3 lp = box.ToLocal(p0);
    Vector3 ld = box.ToLocal(p1) - lp;
    const float p[3] = {lp.x, lp.y, lp.z};
    const float d[3] = {ld.x, ld.y, ld.z};
    const float h[3] = {box.half.x, box.half.y, box.half.z};

    // Squared distance from the point at t to the box; an axis within its slab adds nothing, so a
    // point inside gives 0.
    auto distSq = [&](float t) {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            float x = p[i] + d[i] * t;
            float out = x > h[i] ? x - h[i] : (x < -h[i] ? x + h[i] : 0.0f);
            sum += out * out;
        }
        return sum;
    };

    // Pieces of the segment between the parameters where it crosses a face plane.
    float cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these two faces never crosses them, and the division below would
        // be by zero.
        if (d[i] == 0) continue;
        for (float plane : {-h[i], h[i]}) {
            float t = (plane - p[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    for (int i = 1; i < n; ++i)  // at most eight: insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);

    float bestT = 0, bestD = distSq(0);
    for (int k = 0; k + 1 < n; ++k) {
        float ta = cuts[k], tb = cuts[k + 1];
        // The midpoint tells which side of each face the piece is on; at the ends, which may lie
        // on a plane, rounding could decide wrongly.
        float tm = 0.5f * (ta + tb);
        // Within a piece each axis is either inside its slab or outside one face throughout, so the
        // distance is one quadratic there and its lowest point is the vertex, clamped to the piece.
        float A = 0, B = 0;
        for (int i = 0; i < 3; ++i) {
            float x = p[i] + d[i] * tm;
            if (x > h[i]) {
                A += d[i] * d[i];
                B += d[i] * (p[i] - h[i]);
            } else if (x < -h[i]) {
                A += d[i] * d[i];
                B += d[i] * (p[i] + h[i]);
            }
        }
        // With A zero the distance is constant over the piece, so its start will do. For p = 3, d
        // = -4, h = 1 on one axis, the first piece runs from 0 to 0.5 with A = 16 and B = -8, so t
        // = 0.5, where the segment reaches the face.
        float t = A > 0 ? std::clamp(-B / A, ta, tb) : ta;
        float dist = distSq(t);
        // Strictly less, so among equal distances the point nearest p0 wins.
        if (dist < bestD) {
            bestD = dist;
            bestT = t;
        }
    }

    Vector3 onSeg{p[0] + d[0] * bestT, p[1] + d[1] * bestT, p[2] + d[2] * bestT};
    Vector3 onBox{std::clamp(onSeg.x, -h[0], h[0]), std::clamp(onSeg.y, -h[1], h[1]), std::clamp(onSeg.z, -h[2], h[2])};
    if (segmentT) *segmentT = bestT;
    ClosestPoints out;
    out.onFirst = p0 + (p1 - p0) * bestT;
    out.onSecond = box.ToWorld(onBox);
    out.distance = std::sqrt(bestD);
    return out;
}

bool Overlap(const OrientedBox& a, const OrientedBox& b) {
    // Separating axes: the faces of each box and the nine pairs of edge directions. The small
    // constant keeps near-parallel edge pairs, whose cross product vanishes, from splitting boxes
    // that do touch.
    constexpr float kEps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R expresses b's axes in a's frame, so the tests below need no further world-space
            // vectors.
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const float ea[3] = {a.half.x, a.half.y, a.half.z};
    const float eb[3] = {b.half.x, b.half.y, b.half.z};

    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        // Boxes that just touch are not separated, since only a strictly larger gap splits them.
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(dist) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is the cross product of a's edge i and b's edge j. It is left unnormalized,
            // which is fine because the gap and both radii carry the same factor. Each box's own
            // edge is perpendicular to it, so only the other two half extents count.
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool Overlap(const OrientedBox& a, const Capsule& b) { return SegmentBox(b.a, b.b, a).distance <= b.radius; }

bool Overlap(const Capsule& a, const Capsule& b) {
    return SegmentSegment(a.a, a.b, b.a, b.b).distance <= a.radius + b.radius;
}

bool Overlap(const Shape& a, const Shape& b) {
    using K = Shape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return Overlap(a.box, b.box);
    if (a.kind == K::Box) return Overlap(a.box, b.capsule);
    if (b.kind == K::Box) return Overlap(b.box, a.capsule);
    return Overlap(a.capsule, b.capsule);
}

// The normal points from the other shape towards the body. Depth is how far to push the body along
// it: a radius of 0.3 with the core 0.2 from a box gives 0.1. A negative depth is the gap left
// between shapes that do not touch.
Contact CapsuleContact(const Capsule& body, const Shape& other) {
    Contact c;
    if (other.kind == Shape::Kind::Capsule) {
        const Capsule& o = other.capsule;
        ClosestPoints cp = SegmentSegment(body.a, body.b, o.a, o.b);
        c.normal = cp.distance > 1e-6f ? (cp.onFirst - cp.onSecond) / cp.distance
                                       : SeparationFallback((body.a + body.b) * 0.5f, (o.a + o.b) * 0.5f);
        c.depth = body.radius + o.radius - cp.distance;
        c.point = cp.onSecond + c.normal * o.radius;
        c.surfaceUp = c.normal;
        return c;
    }

    const OrientedBox& box = other.box;
    ClosestPoints cp = SegmentBox(body.a, body.b, box);
    if (cp.distance > 1e-6f) {
        c.normal = (cp.onFirst - cp.onSecond) / cp.distance;
        c.depth = body.radius - cp.distance;
        c.point = cp.onSecond;
        // The faces the contact point lies on; an edge or a corner belongs to more than one.
        Vector3 local = box.ToLocal(c.point);
        // On an edge the normal slants, so surfaceUp takes the most upward of the faces meeting
        // there. A capsule resting against the rim of a step thus reports the step's top face.
        c.surfaceUp = c.normal;
        bool any = false;
        for (int i = 0; i < 3; ++i) {
            float x = Component(local, i), h = Component(box.half, i);
            // The point has been through world space and back, so it rarely lands exactly on the
            // face. The tolerance grows with the box because rounding error does too.
            float tol = 1e-4f * std::max(1.0f, h);
            for (float side : {1.0f, -1.0f}) {
                if (side * x < h - tol) continue;
                Vector3 face = box.axis[i] * side;
                if (!any || face.y > c.surfaceUp.y) c.surfaceUp = face;
                any = true;
            }
        }
        return c;
    }

    // The core segment is inside the box: leave through the face that takes the shortest push.
    Vector3 la = box.ToLocal(body.a), lb = box.ToLocal(body.b);
    float best = 0;
    Vector3 normal = Vector3::Up();
    bool first = true;
    for (int i = 0; i < 3; ++i) {
        float lo = std::min(Component(la, i), Component(lb, i));
        float hi = std::max(Component(la, i), Component(lb, i));
        float h = Component(box.half, i);
        // Distance along the positive axis until the lowest core point is a full radius past the
        // face. With h = 1, a core from 0.4 to 0.6 and radius 0.3, this is 0.9 while the negative
        // way takes 1.9.
        float pushPositive = h - lo + body.radius;
        float pushNegative = hi + h + body.radius;
        // The first axis must seed best, which starts at 0 and would otherwise beat each real
        // push.
        if (first || pushPositive < best) {
            best = pushPositive;
            normal = box.axis[i];
            first = false;
        }
        if (pushNegative < best) {
            best = pushNegative;
            normal = -box.axis[i];
        }
    }
    c.normal = normal;
    c.depth = best;
    c.point = cp.onSecond;
    c.surfaceUp = normal;
    return c;
}

// dir must be unit length for t to be a distance. hit is written only on success.
bool RayCast(Vector3 origin, Vector3 dir, float maxDistance, const Shape& shape, RayHit& hit) {
    if (shape.kind == Shape::Kind::Capsule) {
        const Capsule& cap = shape.capsule;
        // A zero-length segment measures the origin's distance to the core. An origin exactly on
        // the surface is not inside and goes on to the ray test.
        if (SegmentSegment(origin, origin, cap.a, cap.b).distance < cap.radius) return false;
        float t = 0;
        Vector3 n;
        if (!RayCapsule(origin, dir, cap, t, n) || t > maxDistance) return false;
        hit = {t, n};
        return true;
    }

    const OrientedBox& box = shape.box;
    Vector3 o = box.ToLocal(origin);
    const float lo[3] = {o.x, o.y, o.z};
    const float ld[3] = {Vector3::Dot(dir, box.axis[0]), Vector3::Dot(dir, box.axis[1]), Vector3::Dot(dir, box.axis[2])};
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    if (std::fabs(lo[0]) < h[0] && std::fabs(lo[1]) < h[1] && std::fabs(lo[2]) < h[2]) return false;
    float tEnter = -INFINITY, tExit = INFINITY;
    Vector3 normal;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either misses the box or is never limited by them.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (std::fabs(lo[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - lo[i]) / ld[i];
        float t2 = (h[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box only once it has entered all three slabs, so the latest entry
        // gives the distance and the face. From x = -5 towards +x at a box of half extent 1: t1 =
        // 4, t2 = 6, and the normal is -x.
        if (t1 > tEnter) {
            tEnter = t1;
            normal = ld[i] > 0 ? -box.axis[i] : box.axis[i];
        }
        tExit = std::min(tExit, t2);
    }
    // Leaving one slab before entering another is a miss, and a negative entry puts the box's near
    // side behind the origin.
    if (tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return false;
    hit = {tEnter, normal};
    return true;
}

}  // namespace dh
