#pragma once
#include <vector>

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
    // `count` faces of a box from face `first` (in MeshData's order); a shape that is not a box
    // draws whole.
    void DrawFaces(int first, int count) const;
    int IndexCount() const { return count_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
    std::vector<int> faceStarts_;
};

}  // namespace dh
