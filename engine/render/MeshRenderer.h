#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Component.h"

namespace dh {

// Draws a mesh with its materials, one per sub-mesh. The mesh is a built-in shape ("cube",
// "plane", "cylinder", "sphere") or the name of a model the renderer knows.
class MeshRenderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;
    std::string mesh = "cube";

    // The first material, or nullptr when there is none.
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    // Replaces the first material (adds it to a renderer without one).
    void SetMaterial(std::shared_ptr<Material> value);
};

}  // namespace dh
