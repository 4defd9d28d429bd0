#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetData.h"
#include "engine/math/Color.h"

namespace dh {

// A surface look for mesh renderers: a base colour and a procedural texture with its parameters.
struct Material : Asset {
    static constexpr const char* kKind = "Material";
    Color color = Color::White();
    std::string texture = "plain";
    float emission = 0;
    AssetData data;
    void Read(const nlohmann::json& j);
};

}  // namespace dh
