/*
 * Gives three-float vectors arithmetic, products, distances and interpolation. Operations return
 * new values, while the compound assignments modify their left operand. Length-based helpers build
 * on SqrMagnitude, and those that divide by a length first test it against their own small
 * cut-off.
 */
#pragma once
#include <cmath>

namespace dh {

// A point or direction in world units; y is up, x right, z forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Dividing by zero gives infinities or NaN, so Normalized and MoveTowards test the length
    // first.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // A zero vector stays zero rather than becoming NaN.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the operands negates the result: Right cross Up is Forward, Up
    // cross Right is Back.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
    // Moves a toward b by at most maxDelta, never past it.
    static Vector3 MoveTowards(Vector3 a, Vector3 b, float maxDelta) {
        Vector3 d = b - a;
        float m = d.Magnitude();
        // Returning b itself lets callers detect arrival with ==, which a rounded step could miss.
        // The second test keeps a negative maxDelta from dividing by a zero length.
        if (m <= maxDelta || m < 1e-9f) return b;
        return a + d / m * maxDelta;
    }
    // Unsigned angle between two directions, in degrees.
    static float Angle(Vector3 a, Vector3 b) {
        float den = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (den < 1e-15f) return 0;
        float c = Dot(a, b) / den;
        // Rounding can push the cosine of parallel vectors just past 1, where acos would return
        // NaN.
        c = c < -1 ? -1 : (c > 1 ? 1 : c);
        return std::acos(c) * 57.29577951308232f;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.Magnitude();
        // Scales only vectors that are too long: (3, 4, 0) limited to 2 has length 5, so it
        // becomes (1.2, 1.6, 0).
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
        float n2 = normal.SqrMagnitude();
        // Dividing by the squared length means normal need not be unit: (1, 2, 3) with normal (0,
        // 2, 0) gives (1, 0, 3). A near-zero normal defines no plane, so v comes back unchanged.
        return n2 < 1e-15f ? v : v - normal * (Dot(v, normal) / n2);
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace dh
