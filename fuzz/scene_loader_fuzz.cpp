// Feeds arbitrary bytes to the two readers of scene data: the scene loader, which builds a scene
// from plain JSON, and the level kit, which expands a floor source (prefab instances, building
// plans) with the game's real prefabs. Besides not crashing or hanging, every refusal must come as
// the reader's own error naming the file it read; anything else thrown is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "tools/kit/Kit.h"

namespace dh {
namespace {

constexpr const char* kSource = "fuzz.json";

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "scene reader invariant broken: %s\n", what.c_str());
    std::abort();
}

void ExpectNamesTheFile(const std::exception& error, const char* reader) {
    std::string message = error.what();
    if (message.find(kSource) == std::string::npos) Broken(std::string(reader) + " error without the file: " + message);
}

// One engine for the whole run: the registry, the shared assets and the services the components
// read while they are built. Its data directory is a fresh temporary one.
Engine& TheEngine() {
    static std::unique_ptr<Engine> engine = [] {
        char pattern[] = "/tmp/darkhouse-fuzz-XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        if (!dir) Broken("no temporary directory");
        return std::make_unique<Engine>(EngineConfig{DARKHOUSE_SCENE_DIR, dir, 0});
    }();
    return *engine;
}

void Load(const nlohmann::json& document) {
    try {
        SceneLoader::LoadJson(document, kSource, TheEngine().Assets());
    } catch (const SceneLoadError& error) {
        ExpectNamesTheFile(error, "scene loader");
    } catch (const std::exception& error) {
        Broken(std::string("scene loader threw something other than its error: ") + error.what());
    }
}

void Expand(const kit::Json& source) {
    kit::Json scene;
    try {
        scene = kit::ExpandSource(source, kSource, kit::KitOptions{DARKHOUSE_SCENE_DIR});
    } catch (const kit::KitError& error) {
        ExpectNamesTheFile(error, "kit");
        return;
    } catch (const std::exception& error) {
        Broken(std::string("kit threw something other than its error: ") + error.what());
    }
    // What the kit writes must load, or be refused by the loader with its own error.
    Load(nlohmann::json::parse(kit::WriteScene(scene)));
}

}  // namespace
}  // namespace dh

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    nlohmann::json document = nlohmann::json::parse(text, text + size, nullptr, false);
    if (!document.is_discarded()) dh::Load(document);
    dh::kit::Json source = dh::kit::Json::parse(text, text + size, nullptr, false);
    if (!source.is_discarded()) dh::Expand(source);
    return 0;
}
