/*
 * Generates the built-in shapes as indexed triangles on the CPU. BuildMesh and BuildGridMesh
 * choose a shape by name, and the builders append vertices first, then indices counted from the
 * vertices already there. Flat shapes test their winding against the wanted normal; round ones
 * have it fixed in their index order. Corners are shared only where normal and texture coordinates
 * agree, so box faces and cylinder caps keep vertices of their own.
 */
#include "app/render/MeshData.h"

#include <algorithm>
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
    // Indices are absolute, so they start from the vertices already in the mesh.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    AddVertex(m, a, n, 0, 0);
    AddVertex(m, b, n, 1, 0);
    AddVertex(m, c, n, 1, 1);
    AddVertex(m, d, n, 0, 1);
    Vector3 face = Vector3::Cross(b - a, c - a);
    // The corners may go round either way; if their cross product opposes n, the second and third
    // index of each triangle swap. Quad() takes this path: its corners give +z while its normal is
    // -z.
    bool along = Vector3::Dot(face, n) > 0;
    if (along) m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// A face of the unit box round its centre `c`, spanning `u` and `v` (unit axes), cut into nu x nv
// cells that share their corners; texture coordinates 0 to 1 over the whole face.
void AddGrid(MeshData& m, Vector3 c, Vector3 u, Vector3 v, Vector3 n, int nu, int nv) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    // One more corner than cells along each axis: a 2 x 3 grid has 3 x 4 = 12 vertices and 36
    // indices.
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            float s = static_cast<float>(i) / nu, t = static_cast<float>(j) / nv;
            AddVertex(m, c + u * (s - 0.5f) + v * (t - 0.5f), n, s, t);
        }
    // u x (u + v) equals u x v, so one test settles the winding of every cell.
    bool along = Vector3::Dot(Vector3::Cross(u, u + v), n) > 0;
    auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            std::uint32_t a = at(i, j), b = at(i + 1, j), c2 = at(i + 1, j + 1), d = at(i, j + 1);
            if (along) m.indices.insert(m.indices.end(), {a, b, c2, a, c2, d});
            else m.indices.insert(m.indices.end(), {a, c2, b, a, d, c2});
        }
}

// Makes the six faces in the order -x, +x, -y, +y, -z, +z. `segments` counts cells along x, y and
// z, and bit f of `cutFaces` lets face f be cut; the others stay one cell.
MeshData Cube(const int segments[3], unsigned cutFaces = 0x3f) {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // For +y, axis 1 and sign 1 give bit 3.
            bool cut = cutFaces & (1u << (axis * 2 + (sign > 0 ? 1 : 0)));
            Vector3 n{0, 0, 0}, u{0, 0, 0}, v{0, 0, 0};
            (&n.x)[axis] = static_cast<float>(sign);
            (&u.x)[(axis + 1) % 3] = 1;
            (&v.x)[(axis + 2) % 3] = 1;
            m.faceStarts.push_back(static_cast<int>(m.indices.size()));
            // A face on one axis spans the next two in cyclic order, so it takes their cell
            // counts: a y face uses z, then x.
            AddGrid(m, n * 0.5f, u, v, n, cut ? segments[(axis + 1) % 3] : 1, cut ? segments[(axis + 2) % 3] : 1);
        }
    }
    // The closing entry gives the last face an end, so a box has seven entries.
    m.faceStarts.push_back(static_cast<int>(m.indices.size()));
    return m;
}

MeshData Cube() {
    const int one[3] = {1, 1, 1};
    return Cube(one);
}

MeshData Plane(int sx = 1, int sz = 1) {
    MeshData m;
    // Right x Forward points down, so AddGrid flips the winding to face up.
    AddGrid(m, {0, 0, 0}, Vector3::Right(), Vector3::Forward(), Vector3::Up(), sx, sz);
    return m;
}

MeshData Quad() {
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vector3::Back());
    return m;
}

// Rings and segments of a sphere, segments of a cylinder, by RoundDetail.
constexpr int kSphereRings[] = {6, 10, 16};
// Indexed by detail as the rings are; both tables need an entry for each level up to kFinest.
constexpr int kRoundSegments[] = {8, 16, 24};

// Rings run from the top pole to the bottom one, and the radius is 0.5. `detail` indexes the
// tables unchecked; BuildMesh clamps it first.
MeshData Sphere(int detail) {
    MeshData m;
    const int rings = kSphereRings[detail], segments = kRoundSegments[detail];
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * r / rings;
        // The last column repeats the first one's place with u = 1 instead of 0, so the texture
        // closes without running backwards over the final segment.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * kPi * s / segments;
            Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            AddVertex(m, n * 0.5f, n, static_cast<float>(s) / segments, static_cast<float>(r) / rings);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // b lies one ring below a. At a pole one ring shrinks to a point, so one of each
            // cell's two triangles has no area.
            std::uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

MeshData Cylinder(int detail) {
    MeshData m;
    const int segments = kRoundSegments[detail];
    for (int s = 0; s <= segments; ++s) {
        float theta = 2 * kPi * s / segments;
        Vector3 n{std::cos(theta), 0, std::sin(theta)};
        AddVertex(m, {n.x * 0.5f, -0.5f, n.z * 0.5f}, n, static_cast<float>(s) / segments, 0);
        AddVertex(m, {n.x * 0.5f, 0.5f, n.z * 0.5f}, n, static_cast<float>(s) / segments, 1);
    }
    // Vertices alternate bottom and top, so each step round the side advances by two.
    for (int s = 0; s < segments; ++s) {
        std::uint32_t a = s * 2, b = a + 2;
        m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
    // The caps repeat the rim because their normals point along y, not outward as the side's do.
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
            // Increasing angle runs from +x toward +z, which winds downward seen by the cross
            // product, so the top cap swaps its rim vertices.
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

bool IsRound(std::string_view name) { return name == "sphere" || name == "cylinder"; }

int RoundDetail(float extent, float distance) {
    // Size over distance approximates the angle in view: 0.5 m across gives 0.25 at 2 m, the
    // middle level, and 0.5 at 1 m, the finest. The floor avoids dividing by zero.
    float across = extent / std::max(distance, 0.01f);
    return across > 0.3f ? kFinest : (across > 0.08f ? 1 : 0);
}

MeshData BuildGridMesh(std::string_view name, int sx, int sy, int sz, unsigned cutFaces) {
    // At least one cell each, as AddGrid divides by the counts.
    const int segments[3] = {std::max(sx, 1), std::max(sy, 1), std::max(sz, 1)};
    if (name == "plane") return Plane(segments[0], segments[2]);
    // Quads and round shapes ignore the grid and come at the finest detail; an unknown name goes
    // on to the cut cube.
    if (IsBuiltInMesh(name) && name != "cube") return BuildMesh(name);
    return Cube(segments, cutFaces);
}

MeshData BuildMesh(std::string_view name, int detail) {
    // Keeps the table lookups in Sphere and Cylinder within bounds.
    detail = std::clamp(detail, 0, kFinest);
    if (name == "plane") return Plane();
    if (name == "quad") return Quad();
    if (name == "sphere") return Sphere(detail);
    if (name == "cylinder") return Cylinder(detail);
    return Cube();
}

}  // namespace dh
