#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace dh {

namespace {

// Trigonometry runs in double: the tuned thresholds sit a few 1e-3 from their edges, and float
// rounding in acos/asin near ±1 would eat a visible share of that.
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

struct QuatD {
    double x, y, z, w;
};

QuatD ToD(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion ToF(QuatD q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

double DotD(QuatD a, QuatD b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

QuatD NormalizeD(QuatD q) {
    double m = std::sqrt(DotD(q, q));
    if (m < 1e-12) return {0, 0, 0, 1};
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// [0, 360), with the rounding edge folded to 0 so no angle reads 360.
float WrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

// The rotation whose matrix has the given orthonormal columns (Shepperd's method: divide by the
// largest diagonal term so the result stays accurate for every orientation).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    double tr = m00 + m11 + m22;
    QuatD q;
    if (tr > 0) {
        double s = std::sqrt(tr + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return ToF(NormalizeD(q));
}

}  // namespace

Quaternion Quaternion::Normalized() const { return ToF(NormalizeD(ToD(*this))); }

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    double ax = axis.x, ay = axis.y, az = axis.z;
    double m = std::sqrt(ax * ax + ay * ay + az * az);
    if (m < 1e-12) return Identity();
    double half = deg * kDeg2Rad * 0.5;
    double s = std::sin(half) / m;
    return ToF({ax * s, ay * s, az * s, std::cos(half)});
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // qy * qx * qz multiplied out.
    double hx = xDeg * kDeg2Rad * 0.5, hy = yDeg * kDeg2Rad * 0.5, hz = zDeg * kDeg2Rad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    return ToF({cy * sx * cz + sy * cx * sz,
                sy * cx * cz - cy * sx * sz,
                cy * cx * sz - sy * sx * cz,
                cy * cx * cz + sy * sx * sz});
}

Vector3 Quaternion::EulerAngles() const {
    QuatD q = NormalizeD(ToD(*this));
    // The rotation matrix entries that Ry·Rx·Rz exposes directly.
    double r02 = 2 * (q.x * q.z + q.w * q.y);
    double r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    double r12 = 2 * (q.y * q.z - q.w * q.x);
    double r10 = 2 * (q.x * q.y + q.w * q.z);
    double r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    double cosX = std::sqrt(r02 * r02 + r22 * r22);
    // atan2 instead of asin keeps x accurate close to the pole.
    double ex = std::atan2(-r12, cosX);
    double ey, ez;
    if (cosX > 1e-6) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        double r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        double r20 = 2 * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The relative turn b·a⁻¹ read through atan2: exact for tiny angles where acos of a dot
    // product near 1 is not, and scale-free, so unnormalized inputs are fine.
    QuatD qa = ToD(a), qb = ToD(b);
    double rx = qb.w * -qa.x + qb.x * qa.w + qb.y * -qa.z - qb.z * -qa.y;
    double ry = qb.w * -qa.y + qb.y * qa.w + qb.z * -qa.x - qb.x * -qa.z;
    double rz = qb.w * -qa.z + qb.z * qa.w + qb.x * -qa.y - qb.y * -qa.x;
    double rw = DotD(qa, qb);
    double v = std::sqrt(rx * rx + ry * ry + rz * rz);
    if (v == 0 && rw == 0) return 0;
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(rw)) * kRad2Deg);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    QuatD qa = NormalizeD(ToD(a)), qb = NormalizeD(ToD(b));
    double c = DotD(qa, qb);
    if (c < 0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        c = -c;
    }
    double wa, wb;
    if (c > 1.0 - 1e-12) {
        // Same rotation: any blend of the two is it.
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(c);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return ToF(NormalizeD({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                           qa.w * wa + qb.w * wb}));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    double u = Mathf::Clamp01(t);
    QuatD qa = ToD(a), qb = ToD(b);
    if (DotD(qa, qb) < 0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    return ToF(NormalizeD({qa.x + (qb.x - qa.x) * u, qa.y + (qb.y - qa.y) * u, qa.z + (qb.z - qa.z) * u,
                           qa.w + (qb.w - qa.w) * u}));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0 || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    // Relative test, so a short up vector still counts; parallel or zero up leaves no plane to pick.
    float up2 = up.SqrMagnitude();
    if (up2 < 1e-20f || r.SqrMagnitude() <= 1e-10f * up2) return FromToRotation(Vector3::Forward(), f);
    r = r / r.Magnitude();
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    double c = Vector3::Dot(a, b);
    if (c < -1.0 + 1e-6) {
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::Up(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::ProjectOnPlane(Vector3::Right(), a);
        return AngleAxis(180.0f, axis);
    }
    // The half-way quaternion (a × b, 1 + a·b), normalized, is the turn by the angle between them.
    Vector3 v = Vector3::Cross(a, b);
    return ToF(NormalizeD({v.x, v.y, v.z, 1.0 + c}));
}

}  // namespace dh
