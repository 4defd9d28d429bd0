#pragma once
#include <map>
#include <memory>
#include <string>

#include "app/render/GpuMesh.h"
#include "app/render/Shader.h"
#include "app/render/WorldView.h"

namespace dh {

struct WorldView;

// The cheapest honest picture of a floor: the same meshes from the same camera (round ones cut as
// finely as the game cuts them), depth-tested, back faces culled and what lies outside the view
// left out like the real renderer, but one colour for everything, no lights, no textures, no fog
// and no film pass, each object drawn on its own. What the renderer costs beyond this is what its
// look costs.
class FlatBaseline {
public:
    // Needs the GL context current; throws when the shader does not build.
    FlatBaseline();
    // Draws `view` straight into the window's buffer over a `width` x `height` viewport.
    void Draw(const WorldView& view, int width, int height);

private:
    const GpuMesh& MeshFor(const DrawItem& item, Vector3 eye);

    Shader shader_;
    GLint viewProj_ = -1, model_ = -1, colour_ = -1;
    std::map<std::string, std::unique_ptr<GpuMesh>> meshes_;
};

}  // namespace dh
