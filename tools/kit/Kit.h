#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace dh::kit {

// The kit's documents keep their keys in the order they were written, so that the scenes it
// writes read like their sources and come out byte for byte the same every time.
using Json = nlohmann::ordered_json;

// A source, prefab or plan the kit cannot expand. The message names the source file, the object
// path, the prefab (and the instance it was placed as) and the key.
class KitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct KitOptions {
    std::filesystem::path scenesDir;  // holds prefabs/, src/ and assets.json
};

// Expands one source document (see docs/LEVEL_KIT.md) into a scene document. `sourceName` is the
// file the errors name.
Json ExpandSource(const Json& source, const std::string& sourceName, const KitOptions& options);

// Reads the source file and expands it; returns the scene and, through `output`, the path of the
// scene it is written to (the source's "output", under the scenes folder).
Json ExpandFile(const std::filesystem::path& sourceFile, const KitOptions& options, std::filesystem::path* output);

// The scene as text: two-space indents, short lists of numbers on one line, keys in the order the
// kit built them, numbers in their shortest round-trip form, a final newline.
std::string WriteScene(const Json& scene);

// Rounds a computed coordinate to a micrometre so that 0.1 + 0.2 is written as 0.3 (and -0 as 0).
double Tidy(double value);

}  // namespace dh::kit
