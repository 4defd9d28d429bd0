#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputFeed.h"

namespace dh::test {

// What the test components saw, in order. Every fixture test starts with an empty list.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
inline void Record(std::string event) { Events().push_back(std::move(event)); }

// Lines of the engine log that contain the given text.
inline int CountLogLines(const Engine& engine, const std::string& text) {
    int n = 0;
    for (const std::string& line : engine.log.Lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// An engine over a temporary scene folder and a temporary data folder. The engine reads the
// scene catalog when it starts, so scene files and the catalog are written before StartEngine.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { Events().clear(); }
    void TearDown() override { engine.reset(); }

    static std::string Folder(const TempDirectory& dir) {
        return std::filesystem::path(dir.Path("x")).parent_path().string();
    }
    std::string SceneDir() const { return Folder(scenes); }
    std::string DataDir() const { return Folder(data); }

    void WriteSceneText(const std::string& file, const std::string& text) {
        std::ofstream(scenes.Path(file)) << text;
    }
    // A scene file {"name": name, "objects": objects}.
    void WriteScene(const std::string& file, const std::string& name, const nlohmann::json& objects) {
        WriteSceneText(file, nlohmann::json{{"name", name}, {"objects", objects}}.dump(2));
    }
    void WriteCatalog(const std::vector<std::string>& files) {
        WriteSceneText("scenes.json", nlohmann::json{{"scenes", files}}.dump());
    }
    // The game's shared assets (sprites, sounds) in the temporary scene folder, for fixture scenes
    // that use them.
    void CopyGameAssets() {
        std::ifstream in(std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/assets.json");
        WriteSceneText("assets.json", std::string(std::istreambuf_iterator<char>(in), {}));
    }

    // (Re)starts the engine; a previous one is shut down first, saving its preferences.
    Engine& StartEngine(uint32_t seed = 0) {
        engine.reset();
        EngineConfig config;
        config.sceneDir = SceneDir();
        config.dataDir = DataDir();
        config.seed = seed;
        engine = std::make_unique<Engine>(config);
        return *engine;
    }
    // The same on the game's own scene folder, for game code that reads its settings or catalogue.
    Engine& StartGameEngine() {
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{.dataDir = DataDir()});
        return *engine;
    }

    // Builds a scene from its objects at once, starting the engine if needed.
    Scene& Load(const nlohmann::json& objects = nlohmann::json::array(), const std::string& name = "testScene") {
        if (!engine) StartEngine();
        bool loaded = engine->LoadJsonNow({{"name", name}, {"objects", objects}}, name + ".json");
        EXPECT_TRUE(loaded) << engine->LastLoadError();
        return engine->CurrentScene();
    }

    // For fixtures whose tests must run clean: called from their TearDown.
    void ExpectNoErrors() const {
        if (engine) {
            EXPECT_TRUE(engine->Errors().empty()) << engine->Errors().front();
        }
    }

    GameObject& Object(const std::string& path) const {
        GameObject* o = engine->CurrentScene().Find(path);
        if (!o) throw std::runtime_error("the scene has no object " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) const {
        T* c = Object(path).GetComponent<T>();
        if (!c) throw std::runtime_error(path + " lacks the component the test wants");
        return *c;
    }

    TempDirectory scenes;
    TempDirectory data;
    std::unique_ptr<Engine> engine;
};

// For tests that feed fingers, the mouse or axes: the feed is static, so it starts and ends empty
// and no finger of one test reaches the next.
class InputFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
        InputFeed::Reset();
    }
    void TearDown() override {
        InputFeed::Reset();
        EngineFixture::TearDown();
    }
    // Loads a whole scene document and runs its first frame.
    void LoadScene(const nlohmann::json& scene) {
        InputFeed::Reset();
        ASSERT_TRUE(engine->LoadJsonNow(scene, "test.json")) << engine->LastLoadError();
        engine->Frame();
    }
};

}  // namespace dh::test
