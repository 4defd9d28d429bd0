#pragma once
#include "engine/math/Vector3.h"

namespace dh {

// A rotation as (x, y, z, w). Left-handed, y up: a positive turn about y takes forward (+z) toward +x.
// Euler angles are degrees applied z first, then x, then y. Many tuned numbers in the scenes (door
// collision windows, the clock's target hand rotations) depend on exactly this convention.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Exact, component by component: q and -q are the same rotation but compare unequal.
    constexpr bool operator==(const Quaternion&) const = default;

    // (a * b) applies b first, then a.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates v; assumes a unit quaternion.
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    constexpr Vector3 Forward() const { return *this * Vector3::Forward(); }
    constexpr Vector3 Right() const { return *this * Vector3::Right(); }
    constexpr Vector3 Up() const { return *this * Vector3::Up(); }

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Works for non-unit quaternions too; the zero quaternion, which is no rotation, gives identity.
    static constexpr Quaternion Inverse(Quaternion q) {
        float n2 = Dot(q, q);
        if (n2 <= 0) return Identity();
        return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
    }
    // Unit length; a (near) zero quaternion gives identity rather than NaN.
    Quaternion Normalized() const;
    static Quaternion Normalize(Quaternion q) { return q.Normalized(); }

    static Quaternion AngleAxis(float deg, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Inverse of Euler, each angle in [0, 360); x comes out in [0, 90] or [270, 360). At the pole
    // (x = ±90) y and z turn about the same axis, so z is reported as 0 and y carries the whole turn.
    Vector3 EulerAngles() const;

    // Angle in degrees, 0..180, of the turn that takes a to b; q and -q are 0 apart.
    static float Angle(Quaternion a, Quaternion b);

    // Both take the shorter arc and return a unit quaternion.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalized linear blend: cheaper than Slerp, same end points, t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Turns from toward to by at most maxDegrees and returns to itself once within reach.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Forward (+z) along forward, up as close to up as possible. A zero forward gives identity; an
    // up parallel to forward (or zero) gives the smallest turn that takes +z onto forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Smallest turn taking direction from onto direction to. Opposite directions turn 180 degrees
    // about the axis nearest to world up, so a flipped forward turns round rather than upside down.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
};

}  // namespace dh
