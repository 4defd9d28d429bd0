/*
 * Loads small scenes holding wrong numbers or references and checks how each mistake is reported.
 * In two tests a Button calls component operations by name through its onClick list; the whole
 * error list is then compared, along with state the operations would have changed. In the third
 * the load itself must fail, and the reason is read from LastLoadError instead of the engine's
 * errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Objects/BatteriesStatesScr.h"
#include "Scripts/GameScripts/Objects/KeysStatesScr.h"
#include "Scripts/GameScripts/Objects/NotesScr.h"
#include "Scripts/GameScripts/UI/NotesUIScr.h"
#include "engine/ui/Button.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;

// Leaving out the components gives a bare object, enough to be the target of a reference. In the
// calls below {{"type", "X"}} becomes a JSON object, and the extra pair of braces around it makes
// the array of one component.
json Thing(const std::string& name, json components = json::array()) {
    return {{"name", name}, {"components", std::move(components)}};
}

// Mistakes of a scene that the game's operations meet: each error says where it is, and the
// operation that met it has changed nothing.
class SceneMistakes : public test::EngineFixture {};

TEST_F(SceneMistakes, ANumberOutsideItsListNamesTheFieldAndTheListAndChangesNothing) {
    // With two items the valid numbers are 0 and 1, so 4 is out of range; an empty list has no
    // valid number, so even battNum 0 is refused. The door starts with close true so that a key
    // wrongly taken would show.
    Load(json::array({
        Thing("Door", {{{"type", "BoxCollider"}}, {{"type", "DoorScr"}, {"close", true}, {"col", "Door"}}}),
        Thing("KeyA"), Thing("KeyB"), Thing("KeyButton"), Thing("Viewer", {{{"type", "NotesUIScr"}}}),
        Thing("NoteA", {{{"type", "NoteScr"}}}), Thing("NoteB", {{{"type", "NoteScr"}}}),
        // Key 4 and note 4 have rows of their own, but these lists are too short for them.
        Thing("Keys", {{{"type", "KeysStatesScr"}, {"Keys", {"KeyA", "KeyB"}}, {"door1", "Door"},
                        {"keyButton", "KeyButton"}, {"keyNum", 4}}}),
        Thing("Notes", {{{"type", "NotesScr"}, {"notes", {"NoteA", "NoteB"}}, {"ObjNotes", "Viewer"},
                         {"noteNum", 4}}}),
        Thing("Batteries", {{{"type", "BatteriesStatesScr"}, {"batteries", json::array()}, {"battNum", 0}}}),
        Thing("Panel", {{{"type", "Button"}, {"onClick", {
            {{"target", "Keys"}, {"component", "KeysStatesScr"}, {"operation", "GetKey"}},
            {{"target", "Notes"}, {"component", "NotesScr"}, {"operation", "TakeNote"}},
            {{"target", "Batteries"}, {"component", "BatteriesStatesScr"}, {"operation", "GetBat"}}}}}}),
    }));
    engine->Frame();
    Get<Button>("Panel").Press();
    // ElementsAre fixes both the count and the order: one error per operation, in onClick order.
    // The first failure must therefore not keep the later operations from running.
    EXPECT_THAT(engine->Errors(),
                ElementsAre("error: KeysStatesScr on Keys (GetKey): keyNum 4 is outside Keys, which holds 2 items",
                            "error: NotesScr on Notes (TakeNote): noteNum 4 is outside notes, which holds 2 items",
                            "error: BatteriesStatesScr on Batteries (GetBat): battNum 0 is outside batteries, which "
                            "holds 0 items"));
    EXPECT_TRUE(Get<DoorScr>("Door").close) << "the key was never taken, so its door stays locked";
    EXPECT_TRUE(Object("KeyButton").activeSelf());
    EXPECT_FALSE(Get<NotesUIScr>("Viewer").ActiveNote5) << "the note was never taken";
}

TEST_F(SceneMistakes, AReferenceFoundAtStartNamesItsFieldWhenTheObjectLacksIt) {
    // A door pivot without its audio source: the door's sound has nowhere to play.
    Load(json::array({
        Thing("Pivot", {{{"type", "BoxCollider"}}, {{"type", "DoorScr"}, {"col", "Pivot"}}}),
        Thing("Panel", {{{"type", "Button"},
                         {"onClick",
                          {{{"target", "Pivot"}, {"component", "DoorScr"}, {"operation", "ChangeDoorState"}}}}}}),
    }));
    engine->Frame();
    Get<Button>("Panel").Press();
    // This is the only error expected, so loading and the frame before the press must report
    // nothing about the missing source.
    EXPECT_THAT(engine->Errors(),
                ElementsAre("error: DoorScr on Pivot (ChangeDoorState): reference 'aud' is not set in the scene"));
    // The operation has to stop at the missing reference before it changes open.
    EXPECT_FALSE(Get<DoorScr>("Pivot").open);
}

TEST_F(SceneMistakes, AColliderFieldOnAnObjectWithoutOneSaysSo) {
    StartEngine();
    // LoadJsonNow is called directly because a false return is the expected result here. The
    // object "Bare" exists, so the name resolves; what fails is finding a collider on it.
    EXPECT_FALSE(engine->LoadJsonNow(
        {{"name", "s"},
         {"objects", {Thing("Bare"), Thing("Notes", {{{"type", "NotesScr"}, {"key1col", "Bare"}}})}}},
        "s.json"));
    EXPECT_THAT(engine->LastLoadError(), ::testing::HasSubstr("NotesScr.key1col"));
    EXPECT_THAT(engine->LastLoadError(), ::testing::HasSubstr("object \"Bare\" has no collider"));
}

}  // namespace
}  // namespace dh
