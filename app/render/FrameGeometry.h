#pragma once
#include <cstdint>
#include <vector>

#include "app/render/Gl.h"
#include "app/render/Mat4.h"
#include "app/render/MeshData.h"

namespace dh {

// How a mesh's points take their texture coordinates, worked out once per vertex as they go into
// the frame's buffer.
struct SurfaceMapping {
    enum Kind { FacePlane = 0, Wrap = 1, Once = 2 };
    int kind = FacePlane;
    Vector3 size{1, 1, 1};    // the object's size along its own axes, in metres (FacePlane)
    float wrapAcross = 1, wrapUp = 1;  // metres the mesh's wrap spans (Wrap)
    float tileInverseU = 1, tileInverseV = 1;  // one over the metres a texture repeat covers
};

// What a surface adds to the light that falls on it, carried by each of its vertices.
struct SurfacePaint {
    Vector3 tint{1, 1, 1};  // linear colour the texture's shade multiplies
    float shine = 0.15f;
    float emission = 0;
};

// One frame's world triangles in world space, the torch's shadow casters among them, in one
// vertex and one index buffer that go up to the GL once before the frame's first draw. A draw then
// covers every object that shares a program, its lamps and its texture: a software rasteriser
// (and a phone's driver) pays for each draw and each change of an object's values far more than
// for the few thousand vertices a floor shows.
class FrameGeometry {
public:
    struct Vertex {
        float px, py, pz;
        float nx, ny, nz;
        float u, v;
        float r, g, b;
        float shine, emission;
        float lr = 0, lg = 0, lb = 0;  // light worked out beforehand (the lamps'), linear
    };
    // Indices [first, first + count) of the frame's index buffer.
    struct Range {
        GLsizei first = 0, count = 0;
    };

    FrameGeometry() = default;
    ~FrameGeometry();
    FrameGeometry(const FrameGeometry&) = delete;
    FrameGeometry& operator=(const FrameGeometry&) = delete;

    // The vertices of one shape in world space, its indices counted from its first vertex.
    struct Run {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    // A box's faces as bits (bit f: face f, in the box's order -x, +x, -y, +y, -z, +z).
    static constexpr unsigned kAllFaces = 0x3f;
    static constexpr unsigned FaceRange(int first, int count) { return ((1u << count) - 1u) << first; }
    // The faces of a box under `model` whose outer side looks toward `point`: the only ones an eye
    // there can see, and the ones a light there does not cast with. A point in a face's plane sees
    // it edge-on, so that face is not among them.
    static unsigned FacesToward(const Mat4& model, const float normalMatrix[9], Vector3 point);
    // Face f's outward normal under `normalMatrix` (the inverse transpose keeps it outward under
    // any scale, a mirror included), not of unit length.
    static Vector3 FaceNormal(const float normalMatrix[9], int face);

    void Clear();
    // The faces in `faces` of a box (a shape without faces: all of it) under `model`, with normals
    // under `normalMatrix` (column-major 3x3), into `run`.
    static void Build(const MeshData& mesh, unsigned faces, const Mat4& model, const float normalMatrix[9],
                      const SurfaceMapping& mapping, const SurfacePaint& paint, Run& run);
    // A run at the end of the buffers.
    void Append(const Run& run);
    // Build and Append in one.
    void Append(const MeshData& mesh, unsigned faces, const Mat4& model, const float normalMatrix[9],
                const SurfaceMapping& mapping, const SurfacePaint& paint);
    GLsizei IndexCount() const { return static_cast<GLsizei>(indices_.size()); }
    std::size_t VertexCount() const { return vertices_.size(); }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    // Sends both buffers up; afterwards Draw may be called for any range appended before.
    void Upload();
    void Draw(Range range) const;

private:
    static void AddVertices(const MeshData& mesh, std::size_t begin, std::size_t end, const Mat4& model,
                            const float normalMatrix[9], const SurfaceMapping& mapping, const SurfacePaint& paint,
                            Run& run);
    static void Fill(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Run scratch_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;  // bytes of the buffers' storage
};

}  // namespace dh
