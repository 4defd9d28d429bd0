/*
 * Copies a shape's vertices and indices into GL buffers at construction and then draws them whole
 * or by a run of faces. The vertex array keeps the buffer bindings and layout, so a draw binds
 * nothing else. Construction, drawing and destruction all need the GL context current.
 */
#include "app/render/GpuMesh.h"

#include <cstddef>

namespace dh {

GpuMesh::GpuMesh(const MeshData& data)
    : count_(static_cast<GLsizei>(data.indices.size())), faceStarts_(data.faceStarts) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this index buffer binding, so it must be made while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshData::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, u)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace dh

namespace dh {

void GpuMesh::DrawFaces(int first, int count) const {
    // The table has one entry more than there are faces; an empty one gives -1 and falls through
    // to the whole draw.
    int faces = static_cast<int>(faceStarts_.size()) - 1;
    if (faces <= 0 || first < 0 || count <= 0 || first + count > faces) {
        Draw();
        return;
    }
    int begin = faceStarts_[first], end = faceStarts_[first + count];
    glBindVertexArray(vao_);
    // The offset is in bytes: with six indices a face, face 2 begins at index 12, byte 48.
    glDrawElements(GL_TRIANGLES, end - begin, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(begin) * sizeof(std::uint32_t)));
}

}  // namespace dh
