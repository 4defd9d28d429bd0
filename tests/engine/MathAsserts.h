/*
 * Compares quaternions and vectors within a tolerance for gtest assertions, and prints both values
 * to five decimals when they differ.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace dh::test {

inline std::string Str(Quaternion q) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
    return buf;
}
inline std::string Str(Vector3 v) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f)", v.x, v.y, v.z);
    return buf;
}

// Compares component by component, so q and -q differ here. A NaN makes its comparison false and
// so fails.
inline ::testing::AssertionResult Near(Quaternion a, Quaternion b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol &&
        std::fabs(a.w - b.w) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b);
}
// The tolerance bounds the length of the difference, not each component.
inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
    if ((a - b).Magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b);
}
// Same rotation: q and -q both count.
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tol = 1e-4f) {
    // For example, (0, 0, 0, 1) and (0, 0, 0, -1) are 2 apart in w, but match once the second is
    // negated.
    if (Near(a, b, tol) || Near(a, {-b.x, -b.y, -b.z, -b.w}, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " is not the rotation " << Str(b);
}

}  // namespace dh::test
