/*
 * Checks how one scene replaces another. The fixture writes two small scenes and a catalog, loads
 * the first and runs a frame, so each test starts with a scene already under way and an empty
 * event list. Tests then ask for a load, either through Scenes::Load, which waits for the end of
 * the frame, or through LoadNow, and read the order of start, update and destroy events. Failed
 * loads must leave the old scene running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {
namespace {

using test::Events;
using test::Record;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TestLoadProbe : public Component {
public:
    std::string label;
    // Let a test request a load or destroy another object in the middle of an update or an unload.
    std::function<void()> onUpdate, onDestroy;
    void Start() override { Record("start " + label); }
    void Update() override {
        Record("update " + label);
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        Record("destroy " + label);
        if (onDestroy) onDestroy();
    }
};
const ComponentType<TestLoadProbe> testLoadProbeType{"TestLoadProbe", {Field("label", &TestLoadProbe::label)}};

// Builds one root object per label, in the order given, with the label also as its name. That
// order is the one in which the tests expect updates and destroys.
nlohmann::json Probes(std::initializer_list<const char*> labels) {
    nlohmann::json objects = nlohmann::json::array();
    for (const char* label : labels) {
        // The array around the component below is spelled out so that a single component stays a
        // list, as the scene format wants it.
        nlohmann::json component = {{"type", "TestLoadProbe"}, {"label", label}};
        objects.push_back({{"name", label}, {"components", nlohmann::json::array({component})}});
    }
    return objects;
}

// Two scenes in the catalog: "hall" (index 0) and "cellar" (index 1).
class SceneLoads : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteScene("hall.json", "hall", Probes({"lamp", "door"}));
        WriteScene("cellar.json", "cellar", Probes({"barrel"}));
        WriteCatalog({"hall.json", "cellar.json"});
        StartEngine();
        ASSERT_TRUE(engine->LoadNow(0)) << engine->LastLoadError();
        // Uses up the Start calls, so the tests see just updates from here on.
        engine->Frame();
        Events().clear();
    }
    TestLoadProbe& Probe(const std::string& path) { return Get<TestLoadProbe>(path); }
};

TEST_F(SceneLoads, ARequestTakesEffectAtTheEndOfTheFrame) {
    EXPECT_EQ(engine->SceneCount(), 2);
    EXPECT_EQ(Scenes::ActiveIndex(), 0);
    EXPECT_EQ(Scenes::ActiveName(), "hall");
    Probe("lamp").onUpdate = [] {
        // This merely records the request: the line after it still sees "hall", and "door" still
        // gets its update.
        Scenes::Load(1);
        Record(Scenes::ActiveName() + " still running");
    };
    engine->Frame();
    EXPECT_THAT(Events(), ElementsAre("update lamp", "hall still running", "update door", "destroy lamp",
                                      "destroy door"));
    EXPECT_EQ(Scenes::ActiveIndex(), 1);
    EXPECT_EQ(Scenes::ActiveName(), "cellar");
    EXPECT_EQ(engine->PendingLoad(), std::nullopt);

    Events().clear();
    engine->Frame();  // the new scene starts on the frame after the load
    EXPECT_THAT(Events(), ElementsAre("start barrel", "update barrel"));
}

TEST_F(SceneLoads, AnIndexOutsideTheCatalogIsLoggedAndTheSceneRunsOn) {
    // With two scenes in the catalog, 2 is the first index past the end.
    for (int index : {-1, 2, 99}) {
        SCOPED_TRACE(index);
        Events().clear();
        engine->RequestLoad(index);
        EXPECT_EQ(engine->PendingLoad(), std::nullopt);
        EXPECT_EQ(engine->log.Lines().back(), "error: there is no scene " + std::to_string(index));
        EXPECT_FALSE(engine->LoadNow(index));
        engine->Frame();
        EXPECT_THAT(Events(), ElementsAre("update lamp", "update door"));
        EXPECT_EQ(Scenes::ActiveName(), "hall");
    }
}

TEST_F(SceneLoads, ABrokenSceneFileFailsTheLoadAndTheOldSceneRunsOn) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: the file is missing
        const char* mentions;
    };
    const Case cases[] = {
        {"malformed JSON", R"({"name": "cellar", "objects": [)", "parse error"},
        {"unknown component", R"({"name": "cellar", "objects": [{"name": "Rack", "components": [{"type": "TestNope"}]}]})",
         "TestNope"},
        {"missing file", nullptr, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first, so that the case without text really finds no file and the others do not
        // see the previous case's content.
        std::filesystem::remove(scenes.Path("cellar.json"));
        if (c.text) WriteSceneText("cellar.json", c.text);
        Events().clear();
        Scenes::Load(1);
        engine->Frame();
        EXPECT_EQ(Scenes::ActiveName(), "hall");
        EXPECT_THAT(engine->LastLoadError(), HasSubstr(scenes.Path("cellar.json")));
        EXPECT_THAT(engine->LastLoadError(), HasSubstr(c.mentions));
        EXPECT_EQ(engine->log.Lines().back(), "error: scene not loaded: " + engine->LastLoadError());
        engine->Frame();
        // Two rounds of updates: one from the frame whose load failed and one from the frame
        // after.
        EXPECT_THAT(Events(), ElementsAre("update lamp", "update door", "update lamp", "update door"));
    }
}

TEST_F(SceneLoads, UnloadingRunsEveryOnDestroyOnce) {
    // An OnDestroy destroys a later object, and one object was destroyed outside a frame: each
    // still sees its OnDestroy exactly once.
    GameObject& door = Object("door");
    Probe("lamp").onDestroy = [&door] { Destroy(door); };
    Load(Probes({"a", "b", "c"}), "yard");
    // No frame has run since the load, so the new scene's objects have not started and add no
    // events.
    EXPECT_THAT(Events(), ElementsAre("destroy lamp", "destroy door"));

    GameObject& c = Object("c");
    Probe("a").onDestroy = [&c] { Destroy(c); };
    Destroy(Object("b"));
    // Cleared after Destroy(b), yet "destroy b" is expected below: outside a frame the destroy
    // stays pending, and the unload runs its OnDestroy in scene order.
    Events().clear();
    ASSERT_TRUE(engine->LoadNow(1));
    EXPECT_THAT(Events(), ElementsAre("destroy a", "destroy b", "destroy c"));
}

}  // namespace
}  // namespace dh
