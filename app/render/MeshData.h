#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace dh {

// Triangles of a shape: position, normal and texture coordinate per vertex. Each triangle's
// (p1 - p0) x (p2 - p0) points out of the shape.
struct MeshData {
    struct Vertex {
        float px, py, pz;
        float nx, ny, nz;
        float u, v;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // A box's faces: face f's indices run from faceStarts[f] to faceStarts[f + 1]; empty for the
    // other shapes.
    std::vector<int> faceStarts;
};

// The built-in shapes, each filling the unit box around the origin: "cube" (1 x 1 x 1), "plane"
// (1 x 1 in x and z, facing up), "quad" (1 x 1 in x and y, facing -z, toward a camera that looks
// along +z), "sphere" (diameter 1), "cylinder" (diameter 1, height 1 along y). An unknown name is
// drawn as a cube, so a prop whose model is missing still stands where it should. The cube's faces
// come in the order -x, +x, -y, +y, -z, +z, six indices each, so a renderer may draw them apart.
// `detail` (0 to kFinest, see RoundDetail) sets how finely a sphere or a cylinder is cut.
constexpr int kFinest = 2;
MeshData BuildMesh(std::string_view name, int detail = kFinest);
bool IsBuiltInMesh(std::string_view name);
bool IsRound(std::string_view name);
// How finely to cut a sphere or cylinder `extent` metres across seen from `distance` metres: the
// finest only where it fills a good part of the view; a knob across the room needs a few facets,
// and each vertex costs a software rasteriser (and a phone) the same whether it shows or not.
int RoundDetail(float extent, float distance);

// A cube or a plane cut into a grid of `segments` cells along its own x, y and z (a plane uses x
// and z), each at least 1: the same shape and texture coordinates, with vertices close enough
// together for light worked out per vertex to follow a lamp's pool. A cube's faces outside
// `cutFaces` (bit f: face f, in the order -x, +x, -y, +y, -z, +z) stay one cell: no light that
// varies over them falls on them. Other shapes as BuildMesh.
MeshData BuildGridMesh(std::string_view name, int sx, int sy, int sz, unsigned cutFaces = 0x3f);

}  // namespace dh
