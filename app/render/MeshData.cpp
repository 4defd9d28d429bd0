#include "app/render/MeshData.h"

#include <cmath>

#include "engine/math/Vector3.h"

namespace dh {

namespace {

constexpr float kPi = 3.14159265f;

void AddVertex(MeshData& m, Vector3 p, Vector3 n, float u, float v) {
    m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

// A quad with corners a, b, c, d going round. Every triangle of every shape is ordered so that
// (p1 - p0) x (p2 - p0) points out of the shape.
void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    AddVertex(m, a, n, 0, 0);
    AddVertex(m, b, n, 1, 0);
    AddVertex(m, c, n, 1, 1);
    AddVertex(m, d, n, 0, 1);
    Vector3 face = Vector3::Cross(b - a, c - a);
    bool along = Vector3::Dot(face, n) > 0;
    if (along) m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

MeshData Cube() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 n{0, 0, 0}, u{0, 0, 0}, v{0, 0, 0};
            (&n.x)[axis] = static_cast<float>(sign);
            (&u.x)[(axis + 1) % 3] = 1;
            (&v.x)[(axis + 2) % 3] = 1;
            Vector3 c = n * h;
            AddQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    AddQuad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, Vector3::Up());
    return m;
}

MeshData Quad() {
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vector3::Back());
    return m;
}

MeshData Sphere() {
    MeshData m;
    const int rings = 16, segments = 24;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * kPi * s / segments;
            Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            AddVertex(m, n * 0.5f, n, static_cast<float>(s) / segments, static_cast<float>(r) / rings);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

MeshData Cylinder() {
    MeshData m;
    const int segments = 24;
    for (int s = 0; s <= segments; ++s) {
        float theta = 2 * kPi * s / segments;
        Vector3 n{std::cos(theta), 0, std::sin(theta)};
        AddVertex(m, {n.x * 0.5f, -0.5f, n.z * 0.5f}, n, static_cast<float>(s) / segments, 0);
        AddVertex(m, {n.x * 0.5f, 0.5f, n.z * 0.5f}, n, static_cast<float>(s) / segments, 1);
    }
    for (int s = 0; s < segments; ++s) {
        std::uint32_t a = s * 2, b = a + 2;
        m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
    for (int cap = -1; cap <= 1; cap += 2) {
        auto centre = static_cast<std::uint32_t>(m.vertices.size());
        Vector3 n{0, static_cast<float>(cap), 0};
        AddVertex(m, n * 0.5f, n, 0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * kPi * s / segments;
            AddVertex(m, {std::cos(theta) * 0.5f, cap * 0.5f, std::sin(theta) * 0.5f}, n, 0.5f + std::cos(theta) * 0.5f,
                      0.5f + std::sin(theta) * 0.5f);
        }
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = centre + 1 + s;
            if (cap > 0) m.indices.insert(m.indices.end(), {centre, a + 1, a});
            else m.indices.insert(m.indices.end(), {centre, a, a + 1});
        }
    }
    return m;
}

}  // namespace

bool IsBuiltInMesh(std::string_view name) {
    return name == "cube" || name == "plane" || name == "quad" || name == "sphere" || name == "cylinder";
}

MeshData BuildMesh(std::string_view name) {
    if (name == "plane") return Plane();
    if (name == "quad") return Quad();
    if (name == "sphere") return Sphere();
    if (name == "cylinder") return Cylinder();
    return Cube();
}

}  // namespace dh
