#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Scene.h"

namespace dh {

// A scene file that cannot be built. The message names the file, the object path and the field.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds a scene from its JSON document:
//   {"name": "menuScene", "assets": {...}, "objects": [
//      {"name": "Canvas", "tag": "Untagged", "active": true, "layer": 0,
//       "position": [x, y, z], "rotation": [x, y, z, w] | "euler": [x, y, z], "scale": [x, y, z],
//       "components": [{"type": "SaveScr", "enabled": true, "playerHealth": "PlayerHealth"}],
//       "children": [...]}]}
// Objects are made first and every field filled afterwards, so a reference may name any object.
class SceneLoader {
public:
    static std::unique_ptr<Scene> LoadFile(const std::string& path, const AssetLibrary& assets, int buildIndex = -1);
    static std::unique_ptr<Scene> LoadJson(const nlohmann::json& document, const std::string& source,
                                           const AssetLibrary& assets, int buildIndex = -1);
};

}  // namespace dh
