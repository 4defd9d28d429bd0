/*
 * Checks what happens when a component uses a reference that was not set or whose target is gone.
 * The probe component dereferences its handles in a call chosen by a scene field; the failure ends
 * that call, the engine logs it once with component, path, phase and field name, and later frames
 * go on. The tests run several frames after the fault, so a repeated message or a stopped
 * component would show in the counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/Button.h"

namespace dh {
namespace {

using test::Events;
using test::Record;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Uses its door in the call its scene names: "Start", "Update", "routine" or "operation";
// "partner" uses the partner on every Update.
class TestRefUser : public Component {
public:
    std::string usesIn;
    Ref<GameObject> door;
    Ref<TestRefUser> partner;
    int updates = 0;

    void Start() override {
        if (usesIn == "Start") UseDoor();
        // The coroutine dereferences the door after its first wait, so the failure comes from a
        // resumed routine and not from Start.
        if (usesIn == "routine") StartRoutine(UseDoorEachFrame());
    }
    void Update() override {
        ++updates;
        if (usesIn == "Update") UseDoor();
        if (usesIn == "partner") Record("partner " + partner->gameObject->name);
    }
    void Open() { UseDoor(); }

private:
    // The name is read before Record is called, so a bad handle leaves no event behind; the tests
    // rely on that when they expect Events() to be empty.
    void UseDoor() { Record("opened " + door->name); }
    Routine UseDoorEachFrame() {
        for (;;) {
            co_await NextFrame();
            UseDoor();
        }
    }
};
const ComponentType<TestRefUser> testRefUserType{
    "TestRefUser",
    {Field("usesIn", &TestRefUser::usesIn), Field("door", &TestRefUser::door), Field("partner", &TestRefUser::partner)},
    {Operation("Open", &TestRefUser::Open)}};

using CheckedRefs = test::EngineFixture;

TEST_F(CheckedRefs, AnUnsetReferenceIsLoggedOnceWithTypePathAndFieldAndTheGameRunsOn) {
    struct Case {
        const char* usesIn;
        const char* phase;  // as the message names the call
    };
    const Case cases[] = {{"Start", "(Start)"}, {"Update", "(Update)"}, {"routine", "(routine)"}, {"operation", "(Open)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usesIn);
        nlohmann::json objects = R"([
            {"name": "House", "children": [{"name": "Switch", "components": [{"type": "TestRefUser"}]}]},
            {"name": "Panel", "components": [{"type": "Button", "onClick": [
                {"target": "House/Switch", "component": "TestRefUser", "operation": "Open"}]}]},
            {"name": "Bystander", "components": [{"type": "TestRefUser"}]}])"_json;
        objects[0]["children"][0]["components"][0]["usesIn"] = c.usesIn;
        StartEngine();
        Load(objects);
        for (int i = 0; i < 5; ++i) {
            engine->Frame();
            // Pressed after each of the 5 frames, so the same failure happens 5 times and must
            // still give one error.
            if (std::string(c.usesIn) == "operation") Get<Button>("Panel").Press();
        }
        ASSERT_EQ(engine->Errors().size(), 1u);
        const std::string& error = engine->Errors()[0];
        EXPECT_THAT(error, HasSubstr("TestRefUser on House/Switch"));
        EXPECT_THAT(error, HasSubstr(c.phase));
        EXPECT_THAT(error, HasSubstr("reference 'door' is not set in the scene"));
        EXPECT_EQ(test::CountLogLines(*engine, "'door'"), 1);
        // In the "Update" case the count rises before the throw, so 5 shows that Update is still
        // called after it has failed.
        EXPECT_EQ(Get<TestRefUser>("House/Switch").updates, 5);
        EXPECT_EQ(Get<TestRefUser>("Bystander").updates, 5);
        EXPECT_TRUE(Events().empty());
    }
}

TEST_F(CheckedRefs, AReferenceToADestroyedObjectSaysSoAndKeepsItsFieldName) {
    Load(R"([{"name": "Switch", "components": [{"type": "TestRefUser", "usesIn": "Update", "door": "Door"}]},
             {"name": "Watcher", "components": [{"type": "TestRefUser", "usesIn": "partner"}]},
             {"name": "Door"}, {"name": "Spare", "components": [{"type": "TestRefUser"}]}])"_json);
    TestRefUser& watcher = Get<TestRefUser>("Watcher");
    // The scene leaves this field out, yet the error below must still name 'partner': assigning a
    // target keeps the handle's field name.
    watcher.partner = &Get<TestRefUser>("Spare");  // set from code rather than by the scene
    engine->Frames(2);
    EXPECT_THAT(Events(), ElementsAre("opened Door", "partner Spare", "opened Door", "partner Spare"));
    EXPECT_TRUE(engine->Errors().empty());

    Ref<GameObject> door = Get<TestRefUser>("Switch").door;
    Destroy(Object("Door"));
    Destroy(Object("Spare"));
    engine->Frames(3);  // the destroy lands at the end of the first of these frames
    // A handle tells two states apart: it converts to false once its target is gone, while IsSet
    // stays true because it was given one. The two error texts depend on this.
    EXPECT_FALSE(door);
    EXPECT_TRUE(door.IsSet());
    ASSERT_EQ(engine->Errors().size(), 2u);
    EXPECT_THAT(engine->Errors()[0], HasSubstr("TestRefUser on Switch (Update): reference 'door' points to a destroyed object"));
    EXPECT_THAT(engine->Errors()[1], HasSubstr("TestRefUser on Watcher (Update): reference 'partner' points to a destroyed object"));
    // 2 frames before the destroy and 3 after it.
    EXPECT_EQ(watcher.updates, 5);
}

}  // namespace
}  // namespace dh
