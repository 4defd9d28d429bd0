/*
 * Gathers shapes as world-space vertices and indices, and draws ranges of them from one shared
 * pair of GL buffers. Build transforms the chosen faces of a mesh into a Run whose indices start
 * at zero; Append adds that run to the frame and shifts its indices to match. A frame goes Clear,
 * the Appends, Upload, then Draw, as Draw reads only what the last Upload sent. Build touches only
 * the run it is given, while the Append taking a mesh goes through the shared scratch_.
 */
#include "app/render/FrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace dh {

// The names stay 0 until the first Upload, so an object that never uploaded makes no GL calls
// here. Otherwise the context that made them must still be current.
FrameGeometry::~FrameGeometry() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void FrameGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
}

// Face / 2 picks the axis and so the matrix column, and odd faces point along its positive side:
// face 3 is column 1 with sign +1, which is +y.
Vector3 FrameGeometry::FaceNormal(const float normalMatrix[9], int face) {
    const float* column = normalMatrix + (face / 2) * 3;
    float sign = face % 2 ? 1.0f : -1.0f;
    return {column[0] * sign, column[1] * sign, column[2] * sign};
}

unsigned FrameGeometry::FacesToward(const Mat4& model, const float normalMatrix[9], Vector3 point) {
    unsigned faces = 0;
    for (int face = 0; face < 6; ++face) {
        Vector3 centre{0, 0, 0};
        (&centre.x)[face / 2] = face % 2 ? 0.5f : -0.5f;
        // Only the sign of the dot product counts, so the normal needs no unit length. For an
        // unscaled box at the origin and a point at (2, 0, 0), only face 1 passes, with 1.5, and
        // the result is 0x2.
        if (Vector3::Dot(FaceNormal(normalMatrix, face), point - model.TransformPoint(centre)) > 0) faces |= 1u << face;
    }
    return faces;
}

void FrameGeometry::Build(const MeshData& mesh, unsigned faces, const Mat4& model, const float normalMatrix[9],
                          const SurfaceMapping& mapping, const SurfacePaint& paint, Run& run) {
    run.vertices.clear();
    run.indices.clear();
    // faceStarts holds one entry more than there are faces, the last being the end of the indices.
    // A mesh without it goes in whole and `faces` is ignored.
    int boxFaces = static_cast<int>(mesh.faceStarts.size()) - 1;
    if (boxFaces <= 0) {
        AddVertices(mesh, 0, mesh.indices.size(), model, normalMatrix, mapping, paint, run);
        return;
    }
    // Neighbouring faces go in as one range.
    for (int face = 0; face < boxFaces;) {
        if (!(faces & (1u << face))) {
            ++face;
            continue;
        }
        // With faces 1, 2 and 3 set, the range runs from faceStarts[1] to faceStarts[4] in a
        // single call.
        int last = face;
        while (last + 1 < boxFaces && (faces & (1u << (last + 1)))) ++last;
        AddVertices(mesh, static_cast<std::size_t>(mesh.faceStarts[face]),
                    static_cast<std::size_t>(mesh.faceStarts[last + 1]), model, normalMatrix, mapping, paint, run);
        face = last + 1;
    }
}

void FrameGeometry::AddVertices(const MeshData& mesh, std::size_t begin, std::size_t end, const Mat4& model,
                                const float normalMatrix[9], const SurfaceMapping& mapping, const SurfacePaint& paint,
                                Run& run) {
    // An empty range has to leave here, since the next step reads the index at begin.
    if (begin >= end) return;
    // A box's faces each use a run of vertices of their own, so the range of vertices the chosen
    // faces use holds no others.
    std::uint32_t low = mesh.indices[begin], high = low;
    for (std::size_t i = begin; i < end; ++i) {
        low = std::min(low, mesh.indices[i]);
        high = std::max(high, mesh.indices[i]);
    }
    const auto base = static_cast<std::uint32_t>(run.vertices.size());
    const float* n = normalMatrix;
    for (std::uint32_t i = low; i <= high; ++i) {
        const MeshData::Vertex& s = mesh.vertices[i];
        Vector3 w = model.TransformPoint({s.px, s.py, s.pz});
        Vertex v{};
        v.px = w.x, v.py = w.y, v.pz = w.z;
        // The matrix is column-major, so one row is every third element. The result is not
        // normalised.
        v.nx = n[0] * s.nx + n[3] * s.ny + n[6] * s.nz;
        v.ny = n[1] * s.nx + n[4] * s.ny + n[7] * s.nz;
        v.nz = n[2] * s.nx + n[5] * s.ny + n[8] * s.nz;
        float tu, tv;
        if (mapping.kind == SurfaceMapping::FacePlane) {
            // The two surface coordinates of the face, in metres, picked by the face's own axis.
            float x = s.px * mapping.size.x, y = s.py * mapping.size.y, z = s.pz * mapping.size.z;
            // The object-space normal picks the plane, so the texture turns with the object. On a
            // tie y wins over x, and x over z.
            float ax = std::fabs(s.nx), ay = std::fabs(s.ny), az = std::fabs(s.nz);
            if (ay >= ax && ay >= az) tu = x, tv = z;
            else if (ax >= az) tu = z, tv = y;
            else tu = x, tv = y;
        } else if (mapping.kind == SurfaceMapping::Wrap) {
            tu = s.u * mapping.wrapAcross, tv = s.v * mapping.wrapUp;
        } else {
            tu = s.u, tv = s.v;
        }
        // On a box 4 metres wide, px 0.5 becomes 2 metres; with a repeat every 2 metres the
        // inverse is 0.5 and u is 1.
        v.u = tu * mapping.tileInverseU, v.v = tv * mapping.tileInverseV;
        v.r = paint.tint.x, v.g = paint.tint.y, v.b = paint.tint.z;
        v.shine = paint.shine, v.emission = paint.emission;
        run.vertices.push_back(v);
    }
    // Indices move from the mesh's numbering to the run's: with low 8 and base 4, index 10 becomes
    // 6.
    for (std::size_t i = begin; i < end; ++i) run.indices.push_back(mesh.indices[i] - low + base);
}

// The base is read before the insert: after 24 vertices already in the frame, the run's index 3
// becomes 27.
void FrameGeometry::Append(const Run& run) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), run.vertices.begin(), run.vertices.end());
    for (std::uint32_t i : run.indices) indices_.push_back(i + base);
}

void FrameGeometry::Append(const MeshData& mesh, unsigned faces, const Mat4& model, const float normalMatrix[9],
                           const SurfaceMapping& mapping, const SurfacePaint& paint) {
    Build(mesh, faces, model, normalMatrix, mapping, paint, scratch_);
    Append(scratch_);
}

void FrameGeometry::Upload() {
    // The vertex array records the attribute pointers and the element buffer binding, so this
    // setup is done once. Fill may later give the buffers new storage without repeating it,
    // because their names stay the same.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(Vertex);
        auto attribute = [stride](GLuint location, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        };
        attribute(0, 3, offsetof(Vertex, px));
        attribute(1, 3, offsetof(Vertex, nx));
        attribute(2, 2, offsetof(Vertex, u));
        attribute(3, 3, offsetof(Vertex, r));
        // Shine and emission travel as one pair, so they must stay next to each other in Vertex.
        attribute(4, 2, offsetof(Vertex, shine));
        attribute(5, 3, offsetof(Vertex, lr));
    }
    // Binding the vertex array also brings back its element buffer, which the second Fill below
    // writes to; the array buffer is not part of that state and is bound separately.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    Fill(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex), vertexCapacity_);
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices_.data(), indices_.size() * sizeof(std::uint32_t), indexCapacity_);
}

void FrameGeometry::Fill(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity) {
    // The last frame has been shown by the time the next is filled, so its storage is written over
    // in place; new storage (with room to grow) only when it is too small. Storage allocated anew
    // every frame costs a software rasteriser fresh pages to fault in and clear.
    if (bytes > capacity) {
        // Half as much again is reserved: 1000 bytes allocate 1500, and later frames up to that
        // size reuse the storage. The capacity must match the real storage, or the write below
        // would overrun it.
        capacity = bytes + bytes / 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void FrameGeometry::Draw(Range range) const {
    if (range.count <= 0 || !vao_) return;
    glBindVertexArray(vao_);
    // The last argument is a byte offset into the bound index buffer: first 6 means byte 24.
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
}

}  // namespace dh
