#pragma once
#include "app/render/Gl.h"
#include "app/render/MeshData.h"

namespace dh {

// A shape uploaded once: vertex array, vertex and index buffers.
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    void Draw() const;

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
};

}  // namespace dh
