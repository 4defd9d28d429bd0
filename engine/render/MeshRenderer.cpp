/*
 * Swaps the first material while keeping those of further sub-meshes, and ties two data keys to
 * the members they fill.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

void MeshRenderer::SetMaterial(std::shared_ptr<Material> value) {
    if (materials.empty()) materials.push_back(std::move(value));
    else materials.front() = std::move(value);
}

const ComponentType<MeshRenderer> meshRendererType{
    "MeshRenderer", {Field("materials", &MeshRenderer::materials), Field("mesh", &MeshRenderer::mesh)}};

}  // namespace dh
