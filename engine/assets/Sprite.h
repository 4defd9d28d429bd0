#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetData.h"
#include "engine/math/Color.h"

namespace dh {

// A 2D picture for images and sprite renderers: a tint and a procedural shape the renderer draws.
struct Sprite : Asset {
    static constexpr const char* kKind = "Sprite";
    Color color = Color::White();
    std::string shape = "rect";  // rect, circle, ring, icon names the renderer knows
    AssetData data;              // shape parameters
    void Read(const nlohmann::json& j);
};

}  // namespace dh
