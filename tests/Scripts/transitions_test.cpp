/*
 * Checks which prompts, save marks, arrival points and scene loads come from the stair triggers,
 * the exit trigger and the loading operations. The tests call OnTriggerEnter, OnTriggerExit and
 * the operations themselves instead of moving bodies about. LoadFloor loads the same objects under
 * a chosen scene index, because the save marks depend on that index. Results are read from the
 * buttons under Canvas, the flags on SaveScr and the position in PlayerInfoScr. A requested load
 * is read from PendingLoad, with no frame run after the request.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/UI/PlayerInfoScr.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "Scripts/GameScripts/Triggers/EndTriggerScr.h"
#include "Scripts/GameScripts/Triggers/Floor0TriggerScr.h"
#include "Scripts/GameScripts/Triggers/Floor2TriggerScr.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ComponentType.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

// A floor with its save controller, the three stair and exit triggers with their buttons, and
// two bodies: the player and the Doctor.
json Floor() {
    // Buttons start inactive, so one that is shown must have been switched on by a trigger.
    auto button = [](const char* name) { return json{{"name", name}, {"active", false}}; };
    // Both bodies get the same collider and place; only the name and tag tell the player from the
    // Doctor.
    auto body = [](const char* name, const char* tag) {
        return json{{"name", name}, {"tag", tag}, {"position", {100, 0, 0}},
                    {"components", {{{"type", "BoxCollider"}, {"kinematicBody", true}}}}};
    };
    // The arrival point starts at 7, 8, 9, unlike both points held by the down stairs, so a check
    // can tell which of the three is in place.
    return json::array({
        {{"name", "Canvas"},
         {"components", {{{"type", "SaveScr"}, {"savingInd", "Canvas/SavingInd"}, {"playerHealth", "Player"}}}},
         {"children", {{{"name", "SavingInd"}, {"components", {{{"type", "Image"}}}}}, button("StairButt"),
                       button("StairsButton"), button("EndButt")}}},
        {{"name", "Info"}, {"components", {{{"type", "PlayerInfoScr"}, {"tpPosX", 7}, {"tpPosY", 8}, {"tpPosZ", 9}}}}},
        {{"name", "Down"},
         {"components",
          {{{"type", "Floor0TriggerScr"}, {"stairButt", "Canvas/StairButt"}, {"canvas", "Canvas"}, {"playerInfo", "Info"},
            {"PosX1", 1}, {"PosY1", 2}, {"PosZ1", 3}, {"PosX2", 4}, {"PosY2", 5}, {"PosZ2", 6}}}}},
        {{"name", "Up"},
         {"components", {{{"type", "Floor2TriggerScr"}, {"stairsButton", "Canvas/StairsButton"}, {"canvas", "Canvas"}}}}},
        {{"name", "Exit"}, {"components", {{{"type", "EndTriggerScr"}, {"endButt", "Canvas/EndButt"}}}}},
        body("Player", "Player"),
        body("Doctor", "Doctor"),
    });
}

class TransitionsTest : public test::EngineFixture {
protected:
    // A scene's index is its place in the catalog: menu 0, the floors 1 to 3, ending 4. The
    // expected numbers in the tests below rely on this order.
    void SetUp() override {
        EngineFixture::SetUp();
        // Five scenes by index, so that loads by index are taken.
        WriteCatalog({"menu.json", "floor1.json", "floor2.json", "floor3.json", "ending.json"});
    }
    // Starts the engine and loads the floor again on each call, so looped cases begin with fresh
    // flags and hidden buttons; fetch components again afterwards. A failed ASSERT_TRUE leaves
    // only this helper, not the test that called it.
    void LoadFloor(int index) {
        StartEngine();
        ASSERT_TRUE(engine->LoadJsonNow({{"name", "floor"}, {"objects", Floor()}}, "floor.json", index))
            << engine->LastLoadError();
        engine->Frame();
    }
    Collider& Body(const char* name) { return Get<BoxCollider>(name); }
    SaveScr& Save() { return Get<SaveScr>("Canvas"); }
    PlayerInfoScr& Info() { return Get<PlayerInfoScr>("Info"); }
    bool Shown(const char* button) { return Object(std::string("Canvas/") + button).activeSelf(); }
};

TEST_F(TransitionsTest, TheDownStairsMarkTheLandingForAnyBodyOnFloorOneAndWriteTheArrivalForThePlayer) {
    struct Case {
        int scene;
        int pos;
        bool marks;
        Vector3 arrival;
    };
    // Pos 0 selects the first point and Pos 1 the second, while Pos 2 leaves the 7, 8, 9 set by
    // the scene. The last row shows that on another floor the arrival is still written but lvl1
    // stays false.
    const Case cases[] = {
        {1, 0, true, {1, 2, 3}}, {1, 1, true, {4, 5, 6}}, {1, 2, true, {7, 8, 9}}, {2, 0, false, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " Pos " << c.pos);
        LoadFloor(c.scene);
        auto& stairs = Get<Floor0TriggerScr>("Down");
        stairs.Pos = c.pos;
        // The Doctor enters first, while nothing has been touched: the mark seen next can't come
        // from the player, and the prompt and arrival must still be as loaded.
        stairs.OnTriggerEnter(Body("Doctor"));
        EXPECT_EQ(Save().lvl1, c.marks);
        EXPECT_FALSE(Shown("StairButt"));
        EXPECT_EQ(Info().tpPosX, 7);
        stairs.OnTriggerEnter(Body("Player"));
        EXPECT_TRUE(Shown("StairButt"));
        EXPECT_EQ(Vector3(Info().tpPosX, Info().tpPosY, Info().tpPosZ), c.arrival);
        // Any body leaving hides the prompt, even with the player still inside.
        stairs.OnTriggerExit(Body("Doctor"));
        EXPECT_FALSE(Shown("StairButt"));
    }
}

TEST_F(TransitionsTest, LoadingDownWritesTheArrivalPointAgainThenLoadsFloorThree) {
    LoadFloor(1);
    auto& stairs = Get<Floor0TriggerScr>("Down");
    stairs.Pos = 1;
    // No body has entered the trigger, so the 4, 5, 6 expected below can only be written by this
    // call.
    stairs.Load0Level();
    EXPECT_EQ(Vector3(Info().tpPosX, Info().tpPosY, Info().tpPosZ), Vector3(4, 5, 6));
    EXPECT_EQ(engine->PendingLoad(), 3);
}

TEST_F(TransitionsTest, TheUpStairsMarkTheLandingOnlyOnFloorThreeAndOnlyThePlayerMovesThePrompt) {
    // The floor's contents are the same in both rounds; only the scene index differs, so it alone
    // decides lvl3.
    for (int scene : {3, 1}) {
        SCOPED_TRACE(scene);
        LoadFloor(scene);
        auto& stairs = Get<Floor2TriggerScr>("Up");
        stairs.OnTriggerEnter(Body("Doctor"));
        EXPECT_EQ(Save().lvl3, scene == 3);
        EXPECT_FALSE(Shown("StairsButton"));
        stairs.OnTriggerEnter(Body("Player"));
        EXPECT_TRUE(Shown("StairsButton"));
        // Unlike at the down stairs, the Doctor leaving must not hide the prompt while the player
        // is inside.
        stairs.OnTriggerExit(Body("Doctor"));
        EXPECT_TRUE(Shown("StairsButton"));
        stairs.OnTriggerExit(Body("Player"));
        EXPECT_FALSE(Shown("StairsButton"));
    }
}

TEST_F(TransitionsTest, TheExitPromptFollowsThePlayerOnly) {
    LoadFloor(3);
    auto& exit = Get<EndTriggerScr>("Exit");
    exit.OnTriggerEnter(Body("Doctor"));
    EXPECT_FALSE(Shown("EndButt"));
    exit.OnTriggerEnter(Body("Player"));
    // The Doctor leaves before the prompt is checked, so the one check covers both the player's
    // entry showing it and the Doctor's exit not hiding it.
    exit.OnTriggerExit(Body("Doctor"));
    EXPECT_TRUE(Shown("EndButt"));
    exit.OnTriggerExit(Body("Player"));
    EXPECT_FALSE(Shown("EndButt"));
}

TEST_F(TransitionsTest, EveryLoadingOperationLoadsItsScene) {
    // Type and operation names are looked up as strings, so they must match the registered names
    // exactly. The digit in a name is not always the scene index: load0floor requests scene 3.
    const struct {
        const char* type;
        const char* operation;
        int scene;
    } cases[] = {{"floor1load", "load1floor", 1}, {"floor1load", "EndGame", 4},    {"floor1load", "Menu", 0},
                 {"floor2load", "load2floor", 2}, {"floor2load", "load0floor", 3}, {"Floor2TriggerScr", "load2floor", 2},
                 {"RestartScr", "Restart", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.operation);
        // Starting again for each case keeps a load requested by the previous case from being
        // taken for this one's.
        StartEngine();
        Load(json::array({{{"name", "Loader"}, {"components", {{{"type", c.type}}}}}}));
        const ComponentTypeInfo* type = ComponentRegistry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr);
        Component* loader = nullptr;
        // The registry's type pointer is compared with the component's own, which picks out the
        // loader among whatever components the object holds.
        for (auto& component : Object("Loader").Components())
            if (component->Type() == type) loader = component.get();
        type->FindOperation(c.operation)->invoke(*loader, "");
        EXPECT_EQ(engine->PendingLoad(), c.scene);
    }
}

}  // namespace
}  // namespace dh
