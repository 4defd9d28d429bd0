#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSystem.h"
#include "tests/engine/TempDirectory.h"

namespace dh::test {

// The SaveScr component among a scene file's objects, as the file writes it; null when there is none.
inline nlohmann::json SaveScrFields(const nlohmann::json& objects) {
    for (const auto& object : objects) {
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "SaveScr") return component;
        nlohmann::json inChildren = SaveScrFields(object.value("children", nlohmann::json::array()));
        if (!inChildren.is_null()) return inChildren;
    }
    return nullptr;
}

// Runs a function from its Start. Put last in a scene, it sees the scene just after the save
// controller's restore and before any component's first Update has moved anything.
class StartProbe : public Component {
public:
    static std::function<void()>& Action() {
        static std::function<void()> action;
        return action;
    }
    void Start() override {
        if (Action()) Action()();
    }
};

// The game's own floors over a fresh data directory.
class SaveFloorsFixture : public ::testing::Test {
protected:
    TempDirectory data;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{DARKHOUSE_SCENE_DIR, data.Path("data"), 0});
    nlohmann::json saveFields;  // the SaveScr of the floor's scene file, as written there

    void TearDown() override {
        StartProbe::Action() = nullptr;
        WriteFault::ResetForTesting();
    }

    // Loads a floor and runs its first frame, in which the save controller restores it; `atStart`
    // runs right after the restore.
    void EnterFloor(int floor, std::function<void()> atStart = nullptr) {
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(engine->SceneFile(floor)));
        saveFields = SaveScrFields(scene["objects"]);
        ASSERT_TRUE(saveFields.is_object()) << "no SaveScr in " << engine->SceneFile(floor);
        scene["objects"].push_back({{"name", "StartProbe"}, {"components", {{{"type", "StartProbe"}}}}});
        StartProbe::Action() = std::move(atStart);
        ASSERT_TRUE(engine->LoadJsonNow(scene, engine->SceneFile(floor), floor)) << engine->LastLoadError();
        engine->Frame();
        StartProbe::Action() = nullptr;
    }

    SaveScr& Saver() const { return *engine->CurrentScene().FindFirst<SaveScr>(); }

    // The object that a field of the floor's SaveScr names.
    GameObject& FieldObject(const std::string& field) const {
        EXPECT_TRUE(saveFields.contains(field)) << "SaveScr." << field << " is not set in the scene";
        GameObject* object = engine->CurrentScene().Find(saveFields.value(field, std::string()));
        if (!object) throw std::runtime_error("SaveScr." + field + " names no object");
        return *object;
    }
    template <class T>
    T& FieldComponent(const std::string& field) const {
        return FieldObject(field).Require<T>();
    }

    static std::vector<uint8_t> Bytes(const char* file) {
        return FileSystem::ReadAll(SaveFiles::Path(file)).value_or(std::vector<uint8_t>{});
    }
    static void WriteBytes(const char* file, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(SaveFiles::EnsureDirectory());
        ASSERT_TRUE(FileSystem::WriteAtomic(SaveFiles::Path(file), bytes));
    }
    int LogLines(const std::string& text) const {
        int n = 0;
        for (const std::string& line : engine->log.Lines()) n += line == text;
        return n;
    }

};

}  // namespace dh::test
