/*
 * Fills sprites and materials from their JSON descriptions and registers both kinds with the asset
 * library during static initialisation. Each reader takes the fields it knows, leaves absent ones
 * as they were, and keeps the whole object in `data` for other readers. Errors thrown here carry
 * no asset name, because AddAll puts the source, kind and name in front.
 */
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"

namespace dh {

namespace {
Color ReadColor(const nlohmann::json& j) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) throw std::runtime_error("color must be [r, g, b] or [r, g, b, a]");
    for (auto& v : j)
        if (!v.is_number()) throw std::runtime_error("color must be [r, g, b] or [r, g, b, a]");
    // Three components give alpha 1, so [1, 0, 0] becomes (1, 0, 0, 1).
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}
}  // namespace

void Sprite::Read(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("a sprite is an object");
    if (j.contains("color")) color = ReadColor(j["color"]);
    if (j.contains("shape")) shape = j["shape"].get<std::string>();
    data = j;
}

void Material::Read(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("a material is an object");
    if (j.contains("color")) color = ReadColor(j["color"]);
    if (j.contains("texture")) texture = j["texture"].get<std::string>();
    if (j.contains("emission")) emission = j["emission"].get<float>();
    data = j;
}

const AssetKind<Sprite> spriteKind;
const AssetKind<Material> materialKind;

}  // namespace dh
