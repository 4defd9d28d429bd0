/*
 * Builds and combines the transforms that carry a point from model to world to camera to clip
 * space. Vectors are columns, so in a product the rightmost matrix acts first: projection * view *
 * model. The factories start from the identity and fill in only the entries that differ.
 */
#pragma once
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace dh {

// A column-major 4x4 matrix, laid out as GL takes it (m[column * 4 + row]).
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }

    // Sums into a separate result, so both operands stay intact while they are read.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
                r.At(row, c) = s;
            }
        return r;
    }
    // Leaves out the bottom row and the divide by w, so it suits affine matrices, not a
    // projection.
    Vector3 TransformPoint(Vector3 p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }
    // Ignores translation and keeps scale in the length: the renderer measures a box's size by
    // transforming the unit axes.
    Vector3 TransformDirection(Vector3 d) const {
        return {At(0, 0) * d.x + At(0, 1) * d.y + At(0, 2) * d.z, At(1, 0) * d.x + At(1, 1) * d.y + At(1, 2) * d.z,
                At(2, 0) * d.x + At(2, 1) * d.y + At(2, 2) * d.z};
    }

    static Mat4 Translation(Vector3 t) {
        Mat4 r;
        r.At(0, 3) = t.x;
        r.At(1, 3) = t.y;
        r.At(2, 3) = t.z;
        return r;
    }
    static Mat4 Scale(Vector3 s) {
        Mat4 r;
        r.At(0, 0) = s.x;
        r.At(1, 1) = s.y;
        r.At(2, 2) = s.z;
        return r;
    }
    // Each column is where the rotation takes one axis.
    static Mat4 Rotation(Quaternion q) {
        Mat4 r;
        Vector3 x = q * Vector3::Right(), y = q * Vector3::Up(), z = q * Vector3::Forward();
        r.At(0, 0) = x.x, r.At(1, 0) = x.y, r.At(2, 0) = x.z;
        r.At(0, 1) = y.x, r.At(1, 1) = y.y, r.At(2, 1) = y.z;
        r.At(0, 2) = z.x, r.At(1, 2) = z.y, r.At(2, 2) = z.z;
        return r;
    }
    // Scale acts first, along the object's own axes, then rotation, then translation; another
    // order would shear the shape or scale its position.
    static Mat4 TRS(Vector3 t, Quaternion q, Vector3 s) { return Translation(t) * Rotation(q) * Scale(s); }

    // The world runs left-handed with +z forward; GL looks down -z. The view turns the world into
    // the camera's frame and mirrors z, so the usual GL projection applies.
    static Mat4 View(Vector3 eye, Quaternion rotation) {
        // With an unrotated eye at z = -5, the world origin moves to z = 5 and the mirror puts it
        // at -5, in front of a GL camera.
        Mat4 inverseRotation = Rotation(Quaternion::Inverse(rotation));
        return Scale({1, 1, -1}) * inverseRotation * Translation(-eye);
    }
    static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
        Mat4 r;
        float f = 1.0f / std::tan(fovYDeg * 3.14159265f / 360.0f);
        r.At(0, 0) = f / aspect;
        r.At(1, 1) = f;
        // Maps the near plane to depth -1 and the far plane to 1 after the divide by w = -z. With
        // near 1 and far 3 the two entries are -2 and -3: z = -3 gives 3 over w = 3. The planes
        // must differ.
        r.At(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
        r.At(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
        r.At(3, 2) = -1;
        r.At(3, 3) = 0;
        return r;
    }
    // Maps left to -1 and right to 1: for 0 to 800, x is scaled by 0.0025 and shifted by -1.
    // Passing bottom greater than top turns y over.
    static Mat4 Ortho(float left, float right, float bottom, float top) {
        Mat4 r;
        r.At(0, 0) = 2 / (right - left);
        r.At(1, 1) = 2 / (top - bottom);
        r.At(2, 2) = -1;
        r.At(0, 3) = -(right + left) / (right - left);
        r.At(1, 3) = -(top + bottom) / (top - bottom);
        return r;
    }
};

}  // namespace dh
