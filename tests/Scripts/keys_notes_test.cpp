/*
 * Checks how keys and notes are picked up in the game's floors, by building small scenes as JSON
 * and driving their script components. A shared fixture adds the bodies and the save controller to
 * a scene, loads it and runs one frame; the keys and notes fixtures each build their own objects
 * on top. In both, a trigger volume raises one shared prompt button and writes its number into a
 * registry object, and pressing the button makes the registry act on that number. Tests call the
 * trigger methods directly or move the player through the volumes, then read back active flags and
 * public fields. Scenes are rebuilt between table rows, so component references must be fetched
 * again after each rebuild.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Notes/NoteScr.h"
#include "Scripts/GameScripts/Objects/KeysStatesScr.h"
#include "Scripts/GameScripts/Objects/NotesScr.h"
#include "Scripts/GameScripts/Triggers/KeysTriggerScr.h"
#include "Scripts/GameScripts/UI/NotesUIScr.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

json Thing(const std::string& name, json components = json::array(), bool active = true) {
    return {{"name", name}, {"active", active}, {"components", std::move(components)}};
}
// The extra braces make onClick a list holding one call: the named operation on the named
// component of the target object.
json Press(const std::string& target, const std::string& component, const std::string& operation) {
    return {{"type", "Button"},
            {"onClick", {{{"target", target}, {"component", component}, {"operation", operation}}}}};
}
// Bodies wait well away from every volume, so that only the calls a test makes reach the volumes.
json Body(const std::string& name, const std::string& tag) {
    return {{"name", name},
            {"tag", tag},
            {"position", {100, 0, 0}},
            {"components", {{{"type", "BoxCollider"}, {"kinematicBody", true}}}}};
}

// Bodies and the save controller every floor test needs. The scene loads as index 0 so that the
// save controller only reads the difficulty and restores nothing.
class FloorTest : public test::EngineFixture {
protected:
    // Takes the object list by value, so the shared objects are appended to a copy. A failed load
    // ends only this function, before the frame runs; the calling SetUp or Reload carries on.
    void LoadFloor(json objects) {
        objects.push_back(Thing("SavingInd", {{{"type", "Image"}}}));
        objects.push_back(Thing("Canvas", {{{"type", "SaveScr"}, {"savingInd", "SavingInd"}}}));
        objects.push_back(Body("Player", "Player"));
        objects.push_back(Body("Doctor", "Doctor"));
        // Only the first load of a test starts the engine; later reloads put a new scene into the
        // same one.
        if (!engine) StartEngine();
        ASSERT_TRUE(engine->LoadJsonNow(json{{"name", "floor"}, {"assets", Assets()}, {"objects", objects}},
                                        "floor.json", 0))
            << engine->LastLoadError();
        engine->Frame();
    }
    // The clips a scene refers to; a fixture whose objects play sound overrides this.
    virtual json Assets() const { return json::object(); }
    void TearDown() override {
        ExpectNoErrors();
        EngineFixture::TearDown();
    }

    // Supplies the collider that tests hand straight to a trigger method, as if that body had
    // touched the volume.
    Collider& BodyOf(const std::string& name) { return Get<BoxCollider>(name); }
    // Reads the object's own flag, not its parents'. A page can count as shown while its panel is
    // inactive, so the panel needs its own check.
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    void Tap(const std::string& path) { Get<Button>(path).Press(); }
};

// Three locked doors and seven keys behind one prompt; keys 2 and 4 carry their volumes.
class KeysTest : public FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        Reload();
    }
    // Puts every door back to locked, every key back in place and the prompt back to hidden.
    // References into the previous scene must not be used afterwards.
    void Reload() {
        json objects = json::array();
        json keys = json::array();
        for (int door = 1; door <= 3; ++door) {
            std::string name = "Door" + std::to_string(door);
            objects.push_back(Thing(name, {{{"type", "AudioSource"}},
                                           {{"type", "BoxCollider"}},
                                           {{"type", "DoorScr"}, {"close", true}, {"col", name}}}));
        }
        for (int key = 0; key <= 6; ++key) {
            std::string name = "Key" + std::to_string(key);
            json components = json::array();
            // Only these two keys can be walked into; the others are reached by writing the
            // registry's number directly.
            if (key == 2 || key == 4) {
                components.push_back({{"type", "BoxCollider"}, {"isTrigger", true}});
                components.push_back(
                    {{"type", "KeysTriggerScr"}, {"keyButton", "KeyButton"}, {"keyStates", "KeysStates"}, {"keyNum", key}});
            }
            json keyObject = Thing(name, components);
            keyObject["position"] = {3 * key, 0, 0};  // apart, so that each volume can be walked into alone
            objects.push_back(keyObject);
            // The position in this list is the key's number, so the order of the loop matters.
            keys.push_back(name);
        }
        // Starts inactive, so a test must raise it, directly or through a volume, before a tap can
        // take a key.
        objects.push_back(Thing("KeyButton", {Press("KeysStates", "KeysStatesScr", "GetKey")}, false));
        objects.push_back(Thing("KeysStates", {{{"type", "KeysStatesScr"},
                                                {"Keys", keys},
                                                {"door1", "Door1"},
                                                {"door2", "Door2"},
                                                {"door3", "Door3"},
                                                {"keyButton", "KeyButton"},
                                                {"canvas", "Canvas"}}}));
        LoadFloor(objects);
    }
    DoorScr& Door(int n) { return Get<DoorScr>("Door" + std::to_string(n)); }
    KeysStatesScr& Registry() { return Get<KeysStatesScr>("KeysStates"); }
    KeysTriggerScr& Volume(int key) { return Get<KeysTriggerScr>("Key" + std::to_string(key)); }
};

// One press of the prompt: the number in the registry, the state of door 1 beforehand and what
// must follow.
struct KeyRow {
    const char* name;
    // Keys 0 to 6 exist; the rows with 7 and -1 cover numbers that match no key.
    int keyNum;
    int unlocks;           // door 1 to 3, 0 for none
    bool lastDoor;         // the general save's last-door flag
    bool door1OpenBefore;  // door 1 unlocked and standing open before the key is taken
};

TEST_F(KeysTest, EachKeyNumberTakesItsKeyAndUnlocksItsRowsDoor) {
    const KeyRow rows[] = {
        {"key 0", 0, 1, false, false},  {"key 1", 1, 2, false, false},
        {"key 2", 2, 1, false, false},  {"key 3", 3, 3, false, false},
        {"key 4", 4, 1, false, false},  {"key 5", 5, 2, false, false},
        {"the last key", 6, 0, true, false},
        {"no such key", 7, 0, false, false},
        {"negative number", -1, 0, false, false},
        {"door already unlocked and open", 0, 1, false, true},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Without a fresh scene, doors unlocked and keys taken in earlier rows would spoil the
        // expectations of this one.
        Reload();
        if (row.door1OpenBefore) {
            Door(1).close = false;
            Door(1).open = true;
        }
        Object("KeyButton").SetActive(true);
        // Written straight into the registry, because most keys here have no volume to do it.
        Registry().keyNum = row.keyNum;
        Tap("KeyButton");

        // An unknown number must leave everything as it was, including the prompt, which only a
        // taken key puts away.
        const bool known = row.keyNum >= 0 && row.keyNum <= 6;
        for (int door = 1; door <= 3; ++door) {
            // With key 1, which unlocks door 2, doors 1 and 3 must still be locked. With unlocks
            // at 0 no door matches, so all three must stay locked.
            EXPECT_EQ(Door(door).close, door != row.unlocks && !(door == 1 && row.door1OpenBefore)) << "door " << door;
            // A key unlocks; it never opens or shuts.
            EXPECT_EQ(Door(door).open, door == 1 && row.door1OpenBefore) << "door " << door;
        }
        // For 7 or -1 no key equals the number, so all seven must still be showing.
        for (int key = 0; key <= 6; ++key) EXPECT_EQ(Shown("Key" + std::to_string(key)), key != row.keyNum) << "key " << key;
        EXPECT_EQ(Shown("KeyButton"), !known);
        EXPECT_EQ(Get<SaveScr>("Canvas").lastDoorOpened, row.lastDoor);
    }
}

TEST_F(KeysTest, TwoKeyVolumesShareThePromptAndTheLastWriterWins) {
    Volume(2).OnTriggerStay(BodyOf("Player"));
    EXPECT_TRUE(Shown("KeyButton"));
    EXPECT_EQ(Registry().keyNum, 2);
    Volume(4).OnTriggerStay(BodyOf("Player"));
    EXPECT_EQ(Registry().keyNum, 4);
    // Only the player counts: the other body inside volume 2 must not put the number back to 2.
    Volume(2).OnTriggerStay(BodyOf("Doctor"));
    EXPECT_EQ(Registry().keyNum, 4);

    // Leaving either volume takes the shared prompt down but keeps the number.
    Volume(2).OnTriggerExit(BodyOf("Player"));
    EXPECT_FALSE(Shown("KeyButton"));
    EXPECT_EQ(Registry().keyNum, 4);
    // The number is still 4 but the prompt is down, so this tap must do nothing and key 4 must
    // stay.
    Tap("KeyButton");
    EXPECT_TRUE(Shown("Key4"));

    // Staying in the volume raises the prompt again; no new entry is needed.
    Volume(4).OnTriggerStay(BodyOf("Player"));
    EXPECT_TRUE(Shown("KeyButton"));
    Tap("KeyButton");
    EXPECT_FALSE(Shown("Key4"));
    // Volume 2 wrote to the same registry earlier, but only the last number written decides which
    // key goes.
    EXPECT_TRUE(Shown("Key2"));
    EXPECT_FALSE(Door(1).close);
    EXPECT_FALSE(Shown("KeyButton"));
}

// Here the engine's own frames deliver the trigger calls, unlike the tests that call the volumes
// by hand.
TEST_F(KeysTest, WalkingThroughKeyVolumesRaisesThePromptUntilTheKeyIsTaken) {
    Transform& player = Object("Player").transform;
    // Places the player at once, without passing the points between, then runs several frames so
    // that the volumes can notice the arrival or departure.
    auto walkTo = [&](float x) {
        player.localPosition = {x, 0, 0};
        engine->Frames(5);
    };
    // Key n stands at x = 3n, so key 2 is at 6 and key 4 at 12.
    walkTo(6);  // key 2
    EXPECT_TRUE(Shown("KeyButton"));
    EXPECT_EQ(Registry().keyNum, 2);
    // This is where key 3 stands, which has no volume, so the prompt must drop while the number
    // stays.
    walkTo(9);  // between the keys
    EXPECT_FALSE(Shown("KeyButton"));
    EXPECT_EQ(Registry().keyNum, 2);

    walkTo(12);  // key 4
    EXPECT_TRUE(Shown("KeyButton"));
    EXPECT_EQ(Registry().keyNum, 4);
    Tap("KeyButton");
    // The player still stands at key 4's place during these frames, so a volume that was still
    // working would bring the prompt back.
    engine->Frames(5);
    // The taken key's volume went with its object: nothing raises the prompt again.
    EXPECT_FALSE(Shown("Key4"));
    EXPECT_FALSE(Shown("KeyButton"));
    EXPECT_FALSE(Door(1).close);
}

// Six notes on one floor, the hidden key's volume, the viewer with its pages and its sound.
class NotesTest : public FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        Reload();
    }
    // The clip the viewer's AudioSource plays on a page turn. Tests ask whether it is playing
    // right after the turn, with no frame in between.
    json Assets() const override {
        return {{"AudioClip", {{"pageTurn", {{"length", 0.25}, {"layers", {{{"wave", "sine"}, {"freq", 660}}}}}}}}};
    }
    // Lays out six notes that share one prompt, with nothing collected and the viewer closed.
    void Reload() {
        json objects = json::array();
        json notes = json::array();
        objects.push_back(Thing("Controls"));
        objects.push_back(Thing("Buttons"));
        objects.push_back(Thing("NoteButt", {Press("NotesStates", "NotesScr", "TakeNote")}, false));
        // The object is active but its collider is off, so the tests look at the collider's
        // enabled flag and not at the object.
        objects.push_back(Thing("KeyCol", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"enabled", false}}}));
        // One number ties together the note in the world, the panel that shows its text and the
        // value its volume writes to the registry.
        for (int note = 0; note <= 5; ++note) {
            std::string n = std::to_string(note);
            objects.push_back(Thing("Read" + n, json::array(), false));
            objects.push_back(Thing("World" + n, {{{"type", "BoxCollider"}, {"isTrigger", true}},
                                                  {{"type", "NoteScr"},
                                                   {"noteButt", "NoteButt"},
                                                   {"note", "Read" + n},
                                                   {"notesStates", "NotesStates"},
                                                   {"controls", "Controls"},
                                                   {"buttons", "Buttons"},
                                                   {"noteNum", note}}}));
            // As with the keys, the place in the list is the note's number.
            notes.push_back("World" + n);
        }
        objects.push_back(Thing("NotesStates", {{{"type", "NotesScr"},
                                                 {"notes", notes},
                                                 {"buttons", "Buttons"},
                                                 {"controls", "Controls"},
                                                 {"noteButt", "NoteButt"},
                                                 {"ObjNotes", "Viewer"},
                                                 {"key1col", "KeyCol"}}}));
        json pages = json::array();
        for (int page = 0; page <= 5; ++page) pages.push_back(Thing("Page" + std::to_string(page), json::array(), false));
        pages.push_back(Thing("NoNote", json::array(), false));
        // The pages are children of the hidden panel, which is why their paths begin with Panel/.
        objects.push_back({{"name", "Panel"}, {"active", false}, {"children", pages}});
        objects.push_back(Thing("ResumeButt"));
        objects.push_back(Thing("ExitButt"));
        // The viewer's fields count from 1 while pages and notes count from 0, so Note1 is Page0.
        // The viewer object itself stays active and only the panel is opened and closed.
        objects.push_back(Thing("Viewer", {{{"type", "AudioSource"}, {"clip", "pageTurn"}},
                                           {{"type", "NotesUIScr"},
                                            {"Note1", "Panel/Page0"},
                                            {"Note2", "Panel/Page1"},
                                            {"Note3", "Panel/Page2"},
                                            {"Note4", "Panel/Page3"},
                                            {"Note5", "Panel/Page4"},
                                            {"Note6", "Panel/Page5"},
                                            {"NoNote", "Panel/NoNote"},
                                            {"Notes", "Panel"},
                                            {"ResumeButt", "ResumeButt"},
                                            {"ExitButt", "ExitButt"},
                                            {"aud", "Viewer"}}}));
        LoadFloor(objects);
    }
    NotesScr& Registry() { return Get<NotesScr>("NotesStates"); }
    NotesUIScr& Viewer() { return Get<NotesUIScr>("Viewer"); }
    AudioSource& PageTurn() { return Get<AudioSource>("Viewer"); }
    // Element n answers for note n, which is the flag ActiveNote(n+1). The result is a copy and
    // does not follow later changes.
    std::vector<bool> Collected() {
        NotesUIScr& v = Viewer();
        return {v.ActiveNote1, v.ActiveNote2, v.ActiveNote3, v.ActiveNote4, v.ActiveNote5, v.ActiveNote6};
    }
    // Marks notes as collected without walking up to them. It only sets flags and never clears
    // one, and each number must be 0 to 5: {0, 2} sets ActiveNote1 and ActiveNote3.
    void Collect(const std::set<int>& notes) {
        NotesUIScr& v = Viewer();
        bool* flags[] = {&v.ActiveNote1, &v.ActiveNote2, &v.ActiveNote3, &v.ActiveNote4, &v.ActiveNote5, &v.ActiveNote6};
        for (int note : notes) *flags[note] = true;
    }
    // The pages of the viewer that are showing.
    std::vector<std::string> Visible() {
        // Lists whatever is showing, so comparing it with a single name also proves that no second
        // page was left on.
        std::vector<std::string> shown;
        for (int page = 0; page <= 5; ++page)
            if (Shown("Panel/Page" + std::to_string(page))) shown.push_back("Page" + std::to_string(page));
        if (Shown("Panel/NoNote")) shown.push_back("NoNote");
        return shown;
    }
    // The entry must come first: it raises the prompt and sets the number that the tap then acts
    // on.
    void WalkUpAndTake(int note) {
        Get<NoteScr>("World" + std::to_string(note)).OnTriggerEnter(BodyOf("Player"));
        Tap("NoteButt");
    }
};

TEST_F(NotesTest, TakingANoteMarksItOpensItsPanelAndHidesThePlayControls) {
    for (int note = 0; note <= 5; ++note) {
        SCOPED_TRACE("note " + std::to_string(note));
        Reload();
        Get<NoteScr>("World" + std::to_string(note)).OnTriggerEnter(BodyOf("Player"));
        EXPECT_TRUE(Shown("NoteButt"));
        EXPECT_EQ(Registry().noteNum, note);
        Tap("NoteButt");

        // Exactly one flag may be set, so a note that marked its neighbour would fail here.
        std::vector<bool> expected(6, false);
        expected[note] = true;
        EXPECT_EQ(Collected(), expected);
        // Notes 1 and 5 switch on the hidden key's volume; the other four must leave it off.
        EXPECT_EQ(Get<BoxCollider>("KeyCol").enabled, note == 1 || note == 5);
        for (int other = 0; other <= 5; ++other) {
            std::string n = std::to_string(other);
            EXPECT_EQ(Shown("Read" + n), other == note) << n;
            EXPECT_EQ(Shown("World" + n), other != note) << n;
        }
        EXPECT_FALSE(Shown("Buttons"));
        EXPECT_FALSE(Shown("Controls"));

        // Closing the note's panel brings the play controls back and also puts the prompt away.
        Registry().NoteOff();
        EXPECT_TRUE(Shown("Buttons"));
        EXPECT_TRUE(Shown("Controls"));
        EXPECT_FALSE(Shown("NoteButt"));
    }
}

// Taking the second of these notes must not switch the volume off again, as a toggle would, and
// the first note must stay collected.
TEST_F(NotesTest, BothNotesThatRevealTheKeyLeaveItsVolumeOn) {
    WalkUpAndTake(1);
    Registry().NoteOff();
    WalkUpAndTake(5);
    Registry().NoteOff();
    EXPECT_TRUE(Get<BoxCollider>("KeyCol").enabled);
    EXPECT_EQ(Collected(), (std::vector<bool>{false, true, false, false, false, true}));
}

TEST_F(NotesTest, ClosingAPanelWhileTheViewerIsOpenLeavesThePlayControlsHidden) {
    Object("Controls").SetActive(false);  // the pause panel hides the play controls
    Object("Buttons").SetActive(false);
    Viewer().OpenNotes();
    WalkUpAndTake(3);
    // With the viewer open, closing the note still hides the prompt but must not show the play
    // controls over the pause panel.
    Registry().NoteOff();
    EXPECT_FALSE(Shown("Controls"));
    EXPECT_FALSE(Shown("Buttons"));
    EXPECT_FALSE(Shown("NoteButt"));

    Viewer().CloseNotes();
    // The same call as before, now with the viewer closed, restores the controls; the viewer's
    // state is what makes the difference.
    Registry().NoteOff();
    EXPECT_TRUE(Shown("Controls"));
    EXPECT_TRUE(Shown("Buttons"));
}

TEST_F(NotesTest, TheViewerPagesOneAtATimeAndStopsSilentlyAtBothEnds) {
    // Nothing collected, a gap at page 1, everything, and only the last page.
    const std::set<int> collections[] = {{}, {0, 2, 3}, {0, 1, 2, 3, 4, 5}, {5}};
    for (const std::set<int>& collected : collections) {
        SCOPED_TRACE("collected " + ::testing::PrintToString(collected));
        Reload();
        Collect(collected);
        // Pages of missing notes are not skipped: with {0, 2, 3} collected, page 1 shows NoNote
        // and the next turn leads to page 2.
        auto expect = [&](int page) {
            EXPECT_EQ(Viewer().NoteNum, page);
            std::string only = collected.count(page) ? "Page" + std::to_string(page) : "NoNote";
            EXPECT_EQ(Visible(), std::vector<std::string>{only}) << "page " << page;
        };
        // A turn at an end plays no sound and changes nothing.
        auto expectStuck = [&](void (NotesUIScr::*turn)(), int page) {
            auto before = Visible();
            // Silences any earlier turn first, so that a sound heard afterwards can only come from
            // this call.
            PageTurn().Stop();
            (Viewer().*turn)();
            EXPECT_FALSE(PageTurn().isPlaying());
            EXPECT_EQ(Viewer().NoteNum, page);
            EXPECT_EQ(Visible(), before);
        };
        // A turn that succeeds must both start the sound and land on the given page; the sound is
        // stopped first for the same reason as above.
        auto turn = [&](void (NotesUIScr::*turn)(), int page) {
            PageTurn().Stop();
            (Viewer().*turn)();
            EXPECT_TRUE(PageTurn().isPlaying());
            expect(page);
        };

        Viewer().OpenNotes();
        EXPECT_TRUE(Shown("Panel"));
        EXPECT_FALSE(Shown("ResumeButt"));
        EXPECT_FALSE(Shown("ExitButt"));
        EXPECT_TRUE(Viewer().menu);
        expect(0);
        expectStuck(&NotesUIScr::PrevNote, 0);
        // Five turns lead from page 0 to page 5, where one more must have no effect; the loop
        // after it walks all the way back.
        for (int page = 1; page <= 5; ++page) turn(&NotesUIScr::NextNote, page);
        expectStuck(&NotesUIScr::NextNote, 5);
        for (int page = 4; page >= 0; --page) turn(&NotesUIScr::PrevNote, page);
    }
}

TEST_F(NotesTest, ClosingRestoresThePausePanelAndReopeningStartsAtTheFirstPage) {
    Collect({1});
    Viewer().OpenNotes();
    Viewer().NextNote();
    EXPECT_EQ(Visible(), std::vector<std::string>{"Page1"});
    Viewer().CloseNotes();
    EXPECT_FALSE(Shown("Panel"));
    EXPECT_TRUE(Shown("ResumeButt"));
    EXPECT_TRUE(Shown("ExitButt"));
    EXPECT_FALSE(Viewer().menu);
    // Closing keeps the page number, so it is opening that must go back to the first page.
    EXPECT_EQ(Viewer().NoteNum, 1);

    Viewer().OpenNotes();
    EXPECT_EQ(Viewer().NoteNum, 0);
    // Only note 1 is collected, so page 0 has nothing to show, and Page1 from the earlier visit
    // must be gone.
    EXPECT_EQ(Visible(), std::vector<std::string>{"NoNote"});
}

}  // namespace
}  // namespace dh
