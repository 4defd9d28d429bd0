#include "bench/render/FlatBaseline.h"

#include "app/render/WorldView.h"

namespace dh {

namespace {

constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

constexpr const char* kFlatFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
)";

}  // namespace

FlatBaseline::FlatBaseline() {
    shader_.Build("flat", kFlatVertex, kFlatFragment);
    viewProj_ = shader_.Uniform("uViewProj");
    model_ = shader_.Uniform("uModel");
    colour_ = shader_.Uniform("uColor");
}

// The shape the game draws: a round one as finely cut as it shows from the eye.
const GpuMesh& FlatBaseline::MeshFor(const DrawItem& item, Vector3 eye) {
    const std::string& name = IsBuiltInMesh(item.mesh) ? item.mesh : "cube";
    int detail = IsRound(name) ? RoundDetail(item.bounds.Extent(), item.bounds.DistanceTo(eye)) : kFinest;
    std::string key = name + " " + std::to_string(detail);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, std::make_unique<GpuMesh>(BuildMesh(name, detail))).first;
    return *it->second;
}

void FlatBaseline::Draw(const WorldView& view, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // A viewport smaller than the window (a render scale) clears only its own pixels.
    glScissor(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (!view.hasCamera) return;
    shader_.Use();
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Mat4 viewProj = Mat4::Perspective(view.fieldOfView, aspect, view.nearPlane, view.farPlane) *
                    Mat4::View(view.eye, view.rotation);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.m);
    glUniform4f(colour_, 0.3f, 0.28f, 0.25f, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (const DrawItem& item : view.items) {
        // What the game leaves out as outside the view, the baseline leaves out too.
        if (OutsideClip(viewProj, item.bounds)) continue;
        glUniformMatrix4fv(model_, 1, GL_FALSE, item.model.m);
        if (item.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        MeshFor(item, view.eye).Draw();
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace dh
