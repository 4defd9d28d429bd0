#pragma once
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace dh::test {

// A file of the fixture scenes in scenes/dev: a scene, or a script that plays one.
inline std::string DevFile(const std::string& name) { return std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/dev/" + name; }

// A fixture scene's document, to load as it is or with objects added.
inline nlohmann::json DevScene(const std::string& file) {
    std::ifstream in(DevFile(file));
    return nlohmann::json::parse(in);
}

}  // namespace dh::test
