/*
 * Drives the keypad locks, the trap door and the cell puzzle through small scenes built as JSON,
 * and checks what the scene shows afterwards. One base fixture adds the two walking bodies, loads
 * the scene and runs a frame; each derived fixture describes its own objects and offers a Reload
 * that starts over in mid-test. Tests act by moving bodies through trigger volumes, by calling the
 * components directly or by pressing the cells' buttons. They then read back active flags,
 * colliders, sounds and component fields. Object names tie everything together: the JSON wires
 * components by path, and the helpers build the same paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Objects/PinSafeboxScr.h"
#include "Scripts/GameScripts/Objects/Puzzle/PuzzleButtonScr.h"
#include "Scripts/GameScripts/Objects/Puzzle/PuzzleScr.h"
#include "Scripts/GameScripts/Objects/Puzzle/PuzzleTrigger.h"
#include "Scripts/GameScripts/Riddles/PincodeScr.h"
#include "Scripts/GameScripts/Triggers/DoorCloseScr.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

json Thing(const std::string& name, json components = json::array(), bool active = true) {
    return {{"name", name}, {"active", active}, {"components", std::move(components)}};
}
// A cube two units wide. The volumes that tests walk into stand ten units apart, so a body placed
// at the centre of one touches none of the others.
json Trigger(bool enabled = true) {
    return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}, {"enabled", enabled}};
}
// A plain tone whose length is in seconds. It decides how long a source reports playing, which is
// what the sound checks depend on.
json Clip(double length) { return {{"length", length}, {"layers", {{{"wave", "sine"}, {"freq", 440}}}}}; }

// Bodies wait far from every volume; a test walks one in by moving it.
const Vector3 kAway{100, 0, 0};

// Shared ground for both riddle fixtures: it brings in the bodies, loads the scene and fails any
// test that leaves engine errors behind, unless the test opts out.
class RiddleTest : public test::EngineFixture {
protected:
    // Takes the object list by value because it appends the bodies to it. A failed ASSERT here
    // leaves only this function, so a Reload inside a test body would carry on after a failed
    // load; during SetUp, gtest skips the test body instead.
    void LoadObjects(json objects, json assets) {
        for (const char* name : {"Player", "Doctor"}) {
            // Name and tag are the same for each body, so these tests do not tell whether a script
            // looks at one or the other.
            json body = {{"name", name},
                         {"tag", name},
                         {"position", {kAway.x, kAway.y, kAway.z}},
                         {"components", {{{"type", "BoxCollider"}, {"kinematicBody", true}, {"size", {0.6, 1.8, 0.6}}}}}};
            objects.push_back(body);
        }
        // The engine is started once and kept, so a later Reload in the same test only loads a new
        // scene into it.
        if (!engine) StartEngine();
        ASSERT_TRUE(engine->LoadJsonNow(json{{"name", "riddle"}, {"assets", assets}, {"objects", objects}}, "riddle.json", 0))
            << engine->LastLoadError();
        engine->Frame();
    }
    void TearDown() override {
        if (testExpectsNoErrors) ExpectNoErrors();
        EngineFixture::TearDown();
    }

    // Puts a body somewhere and lets the physics steps notice.
    void Walk(const std::string& body, Vector3 to) {
        // The bodies have no parent, so the local position is also the world position that At
        // returns.
        Object(body).transform.localPosition = to;
        engine->Frames(3);
    }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    void Tap(const std::string& path) { Get<Button>(path).Press(); }

    // Cleared by a test that provokes a scene error on purpose; it must happen before TearDown,
    // which otherwise reports that error as a failure.
    bool testExpectsNoErrors = true;
};

// ------------------------------------------------------------------------------------------------
// The code locks: the trap door's lock at the origin, the safe ten units away, the trap between.

const char* const kLockPaths[] = {"Lock", "Safe"};

// Runs the same expectations over two locks that share a keypad but differ in what the right code
// does. Everything belonging to a lock is named with the lock's name as prefix, so "Safe" leads to
// "SafeKeypad", "SafeDisplay" and "SafeButt".
class PincodeTest : public RiddleTest {
protected:
    void SetUp() override {
        RiddleTest::SetUp();
        Reload();
    }
    // trapDoorYaw: the trap door's local turn when the scene starts; trapSmooth: its turning rate.
    void Reload(float trapDoorYaw = -90, float trapSmooth = 6) {
        json objects = json::array();
        for (const std::string lock : kLockPaths) {
            objects.push_back(Thing(lock + "Keypad", json::array(), false));
            objects.push_back(Thing(lock + "Display", {{{"type", "Text"}}}));
            objects.push_back(Thing(lock + "Butt", json::array(), false));
        }
        // The door starts both open and locked: open says where it stands, close says that it is
        // locked. The trap needs this pair, since it has to shut a door that the player then
        // cannot open.
        json pivot = Thing("TrapDoor", {{{"type", "AudioSource"}},
                                        {{"type", "BoxCollider"}},
                                        {{"type", "DoorScr"},
                                         {"open", true},
                                         {"close", true},
                                         {"smooth", trapSmooth},
                                         {"col", "TrapDoor"},
                                         {"opened", "click"},
                                         {"closed", "wrong"}}});
        pivot["euler"] = {0, trapDoorYaw, 0};
        objects.push_back(pivot);
        objects.push_back(Thing("DoorLock"));
        // pincodeOn reads the other way round from its name: true means the keypad is hidden and
        // the next press of the prompt will show it.
        json common = {{"pincodeOn", true}, {"pass", "4712"}, {"wrong", "wrong"}, {"correct", "correct"}, {"click", "click"}};
        json lock = common;
        lock.update({{"type", "PincodeScr"},
                     {"pincodeButt", "LockButt"},
                     {"pincode", "LockKeypad"},
                     {"pin", "LockDisplay"},
                     {"door", "TrapDoor"},
                     {"doorLock", "DoorLock"},
                     {"clap", "clap"},
                     {"pinCol", "Lock"}});
        objects.push_back(Thing("Lock", {{{"type", "AudioSource"}}, Trigger(), lock}));
        json safe = common;
        safe.update({{"type", "PinSafeboxScr"},
                     {"pincodeButt", "SafeButt"},
                     {"pincode", "SafeKeypad"},
                     {"pin", "SafeDisplay"},
                     {"pinCol", "Safe"},
                     {"keyCol", "SafeKey"}});
        json safeObject = Thing("Safe", {{{"type", "AudioSource"}}, Trigger(), safe});
        safeObject["position"] = {10, 0, 0};
        // Its hinge, the local z axis, stands upright.
        safeObject["euler"] = {-90, 0, 0};
        objects.push_back(safeObject);
        // The key's volume starts disabled and is switched on by opening the safe, so the key
        // cannot be reached before that.
        objects.push_back(Thing("SafeKey", {Trigger(false)}));
        // The trap refers to the door it shuts and also to the lock, because the slam is played by
        // the lock's component and from the lock's audio source.
        json trap = Thing("Trap", {Trigger(), {{"type", "DoorCloseScr"}, {"door", "TrapDoor"}, {"pincode", "Lock"}}});
        trap["position"] = {-10, 0, 0};
        objects.push_back(trap);
        LoadObjects(objects, {{"AudioClip", {{"click", Clip(0.05)}, {"wrong", Clip(0.3)}, {"correct", Clip(0.3)}, {"clap", Clip(0.5)}}}});
    }

    // Returns the common base so that one test body can drive either lock. Any name other than
    // "Lock" is looked up as the safe's component.
    PinKeypad& Keypad(const std::string& lock) {
        if (lock == "Lock") return Get<PincodeScr>(lock);
        return Get<PinSafeboxScr>(lock);
    }
    std::string Typed(const std::string& lock) { return Get<Text>(lock + "Display").text; }
    AudioSource& Aud(const std::string& path) { return Get<AudioSource>(path); }
    // Gives an empty string once the clip has run out, even if the source still holds it. Ask
    // right after the action: the click lasts 0.05 s, about three frames.
    std::string LastSound(const std::string& path) {
        AudioSource& aud = Aud(path);
        return aud.isPlaying() && aud.clip ? aud.clip->name : "";
    }
    // The lock's own outcome: the door lock unlocks its door, the safe opens.
    bool Opened(const std::string& lock) {
        // The outcomes lie in different fields with opposite senses: the door lock clears close on
        // its door, while the safe sets its own open.
        return lock == "Lock" ? !Get<DoorScr>("TrapDoor").close : Get<PinSafeboxScr>("Safe").open;
    }
    Vector3 At(const std::string& lock) { return Object(lock).transform.Position(); }
    // Digits go to AddNum, 'C' is the clear key and '?' the check key, as the keypad's keys wire them.
    void Type(const std::string& lock, const std::string& keys) {
        // No frame runs between keys, so a whole sequence happens at one moment and the last sound
        // started is still playing when it ends. "12C" becomes AddNum("1"), AddNum("2"),
        // ClearPass().
        for (char key : keys) {
            if (key == 'C') Keypad(lock).ClearPass();
            else if (key == '?') Keypad(lock).CheckPass();
            else Keypad(lock).AddNum(std::string(1, key));
        }
    }
};

// The cases separate three things a key can do: join the input, be swallowed, or trigger a
// comparison. In "471?2?" the first check fails on three digits but keeps them, so the 2 completes
// 4712 and the second check opens the lock.
TEST_F(PincodeTest, TheKeypadTakesFourKeysAndOpensOnlyOnAnExactMatch) {
    struct Case {
        const char* keys;
        const char* shown;  // the display afterwards
        bool opened;
        const char* sound;  // the sound of the last key
    };
    const Case cases[] = {
        {"4712?", "4712", true, "correct"},
        {"47125", "4712", false, "click"},       // the fifth key is swallowed
        {"47125?", "4712", true, "correct"},
        {"1234?", "1234", false, "wrong"},       // the input stays for the player to clear
        {"1234?5", "1234", false, "wrong"},      // full: further keys do nothing, not even click
        {"12?34", "1234", false, "click"},       // a short wrong input leaves room for more
        {"471?2?", "4712", true, "correct"},
        {"1234?C4712?", "4712", true, "correct"},
        {"12C", "", false, "click"},
        {"?", "", false, "wrong"},               // an empty input is compared as well
        {"471", "471", false, "click"},
    };
    for (const std::string lock : kLockPaths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(lock + " keys " + c.keys);
            // An opened lock stays open and a typed input stays on the display, so each case needs
            // a fresh scene.
            Reload();
            Type(lock, c.keys);
            EXPECT_EQ(Typed(lock), c.shown);
            EXPECT_EQ(Opened(lock), c.opened);
            EXPECT_EQ(LastSound(lock), c.sound);
        }
    }
}

TEST_F(PincodeTest, AKeyPastTheFourthMakesNoSound) {
    for (const std::string lock : kLockPaths) {
        SCOPED_TRACE(lock);
        Type(lock, "1234");
        // The click of the fourth key would still be sounding here and would hide whether the
        // fifth key made one.
        Aud(lock).Stop();
        Type(lock, "5");
        EXPECT_FALSE(Aud(lock).isPlaying());
        Type(lock, "C");
        EXPECT_EQ(LastSound(lock), "click");
    }
}

TEST_F(PincodeTest, ThePromptTogglesTheKeypadAndLeavingTheVolumeResetsEverything) {
    for (const std::string lock : kLockPaths) {
        SCOPED_TRACE(lock);
        Walk("Player", At(lock));
        EXPECT_TRUE(Shown(lock + "Butt"));
        EXPECT_FALSE(Shown(lock + "Keypad"));
        Keypad(lock).ChangePincodeState();
        EXPECT_TRUE(Shown(lock + "Keypad"));
        // The flag flips together with the keypad: shown goes with false, hidden with true.
        // Leaving the volume must restore true, or the first press after coming back would hide a
        // keypad that is already hidden.
        EXPECT_FALSE(Keypad(lock).pincodeOn);
        Type(lock, "12");
        Keypad(lock).ChangePincodeState();
        EXPECT_FALSE(Shown(lock + "Keypad"));
        EXPECT_TRUE(Keypad(lock).pincodeOn);
        EXPECT_EQ(Typed(lock), "12");  // closing from the prompt keeps the input

        Keypad(lock).ChangePincodeState();
        // Added to the "12" kept from before, this fills all four places, so leaving has a full
        // input to wipe.
        Type(lock, "34");
        Walk("Player", kAway);
        EXPECT_FALSE(Shown(lock + "Butt"));
        EXPECT_FALSE(Shown(lock + "Keypad"));
        EXPECT_TRUE(Keypad(lock).pincodeOn);
        EXPECT_EQ(Typed(lock), "");

        // Back in: the first press shows the keypad, and four fresh keys fit again.
        Walk("Player", At(lock));
        EXPECT_TRUE(Shown(lock + "Butt"));
        Keypad(lock).ChangePincodeState();
        EXPECT_TRUE(Shown(lock + "Keypad"));
        // Shows that the count of keys was reset along with the text. With the count still at
        // four, these keys would be swallowed and the display would stay empty.
        Type(lock, "4712");
        EXPECT_EQ(Typed(lock), "4712");
        Walk("Player", kAway);
    }
}

TEST_F(PincodeTest, TheDoctorPassingThroughWipesTheInputAndClosesThePlayersKeypad) {
    Walk("Player", At("Lock"));
    Keypad("Lock").ChangePincodeState();
    Type("Lock", "471");
    // Entering clears the input and its count but leaves the keypad open.
    Walk("Doctor", At("Lock"));
    EXPECT_EQ(Typed("Lock"), "");
    EXPECT_TRUE(Shown("LockKeypad"));
    // All four digits fit only if the count went back to zero. If the three earlier keys still
    // counted, just the 4 would be accepted.
    Type("Lock", "4712");
    EXPECT_EQ(Typed("Lock"), "4712");
    // Leaving closes the keypad and takes the prompt down, though the player is still inside.
    Walk("Doctor", kAway);
    EXPECT_FALSE(Shown("LockKeypad"));
    EXPECT_FALSE(Shown("LockButt"));
    EXPECT_EQ(Typed("Lock"), "");
    // The prompt shows only on entering, so it stays down while the player stands there.
    engine->Frames(5);
    EXPECT_FALSE(Shown("LockButt"));
}

TEST_F(PincodeTest, TheRightCodeOpensEachLockForGood) {
    Walk("Player", At("Lock"));
    Keypad("Lock").ChangePincodeState();
    Type("Lock", "4712?");
    DoorScr& door = Get<DoorScr>("TrapDoor");
    EXPECT_FALSE(door.close);
    EXPECT_TRUE(door.open);  // unlocking leaves the door where it stands
    EXPECT_FALSE(Shown("LockKeypad"));
    EXPECT_FALSE(Shown("LockButt"));
    EXPECT_FALSE(Shown("DoorLock"));
    EXPECT_FALSE(Get<BoxCollider>("Lock").enabled);

    Walk("Player", At("Safe"));
    Keypad("Safe").ChangePincodeState();
    Type("Safe", "4712?");
    EXPECT_TRUE(Get<PinSafeboxScr>("Safe").open);
    EXPECT_TRUE(Get<BoxCollider>("SafeKey").enabled);
    EXPECT_FALSE(Get<BoxCollider>("Safe").enabled);
    EXPECT_FALSE(Shown("SafeKeypad"));
    EXPECT_FALSE(Shown("SafeButt"));

    // With their volumes off, neither prompt comes back.
    for (const std::string lock : kLockPaths) {
        // The player must be outside first, because the prompt appears on entering; standing still
        // in the volume would prove nothing.
        Walk("Player", kAway);
        Walk("Player", At(lock));
        EXPECT_FALSE(Shown(lock + "Butt")) << lock;
    }
}

TEST_F(PincodeTest, TheSafeDoorTurnsTwoDegreesAFrameUntilItStandsOpen) {
    Transform& door = Object("Safe").transform;
    const Quaternion shut = door.localRotation;
    engine->Frames(10);
    EXPECT_EQ(door.localRotation, shut);  // no swing before the code

    Type("Safe", "4712?");
    int frames = 0;
    // The turn ends on the y component of the rotation, not on an angle. The limit of 400 frames
    // keeps a door that never moves from hanging the test.
    while (door.Rotation().y > -0.6f && frames < 400) {
        engine->Frame();
        ++frames;
        // The turn is multiplied on the right, so it is about the door's own z axis. After 59
        // frames it amounts to 118 degrees.
        Quaternion expected = shut * Quaternion::AngleAxis(-2.0f * frames, Vector3{0, 0, 1});
        ASSERT_NEAR(Quaternion::Angle(door.localRotation, expected), 0, 0.01f) << "frame " << frames;
    }
    // y = -sin(45 deg) sin(n deg) first reaches -0.6 at n = 59.
    EXPECT_EQ(frames, 59);
    const Quaternion open = door.localRotation;
    engine->Frames(120);
    EXPECT_EQ(door.localRotation, open);
    EXPECT_TRUE(Get<PinSafeboxScr>("Safe").open);
}

// Follows the trap through its whole life: it ignores the Doctor, starts the door closing for the
// player, waits while the door swings, then claps once and hides itself. The trap's own active
// flag marks the moment of the slam.
TEST_F(PincodeTest, TheTrapShutsTheDoorBehindThePlayerAndSlamsOnce) {
    DoorScr& door = Get<DoorScr>("TrapDoor");
    // Other bodies walk through the trap harmlessly.
    Walk("Doctor", At("Trap"));
    EXPECT_TRUE(door.open);
    EXPECT_TRUE(Shown("Trap"));

    Walk("Player", At("Trap"));
    EXPECT_FALSE(door.open);
    EXPECT_TRUE(Shown("Trap"));
    EXPECT_EQ(LastSound("Lock"), "");
    int frames = 0;
    // Waits for the trap to hide itself rather than for a fixed time; the limit only stops a trap
    // that never finishes.
    while (Shown("Trap") && frames < 600) {
        engine->Frame();
        ++frames;
    }
    ASSERT_FALSE(Shown("Trap"));
    // The slam comes with the door nearly shut and at the scene's rate, then the usual rate returns.
    EXPECT_GT(Object("TrapDoor").transform.Rotation().y, -0.1f);
    EXPECT_LT(frames, 60);
    EXPECT_EQ(LastSound("Lock"), "clap");
    EXPECT_TRUE(Get<PincodeScr>("Lock").once);
    // Reload set the rate to 6, so reading 2 here shows that the slam put it back.
    EXPECT_FLOAT_EQ(door.smooth, 2);
    EXPECT_TRUE(door.close);  // still locked: the player is shut in

    // The slam never plays again.
    Aud("Lock").Stop();
    // Called directly, past the trap, to show that once by itself blocks a second slam.
    Get<PincodeScr>("Lock").Clap();
    engine->Frames(5);
    EXPECT_FALSE(Aud("Lock").isPlaying());
}

// A floor reloaded after the keypad has unlocked the door keeps the door's record but arms the
// trap again: walking back in leaves the unlocked door standing open.
TEST_F(PincodeTest, AnArmedTrapLeavesItsUnlockedDoorOpen) {
    DoorScr& door = Get<DoorScr>("TrapDoor");
    // Sets the field that the right code would clear, without going through the keypad.
    door.close = false;
    Walk("Player", At("Trap"));
    // The trap on a locked door finishes in under 60 frames, so this wait is long enough for a
    // wrongly closing door to show.
    engine->Frames(60);
    EXPECT_TRUE(door.open);
    EXPECT_TRUE(Shown("Trap"));
    EXPECT_FALSE(Get<PincodeScr>("Lock").once);
}

// The shut line is -0.1 on the rotation's y component. A yaw of -12 gives sin(-6 deg) = -0.105,
// still below the line, so the trap stays armed; -11 gives -0.096, which counts as shut.
TEST_F(PincodeTest, ATrapDoorTurnedLessThanTheShutLineAtTheStartDisarmsTheTrapAtOnce) {
    struct Case {
        float yaw;
        bool armed;
    };
    // y = sin(yaw / 2): -0.1 is about -11.48 degrees. The door's rate is 0 so it holds its angle.
    const float edge = 2 * std::asin(-0.1f) * 180 / 3.14159265f;
    // The last two cases sit a hundredth of a degree either side of the computed edge, so a
    // slightly different limit in the script would fail one of them.
    const Case cases[] = {{-90, true}, {-12, true}, {-11, false}, {0, false}, {edge - 0.01f, true}, {edge + 0.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw));
        Reload(c.yaw, 0);
        engine->Frames(2);
        EXPECT_EQ(Shown("Trap"), c.armed);
        // Disarming uses up the one slam as well, although nobody walked into the trap.
        EXPECT_EQ(Get<PincodeScr>("Lock").once, !c.armed);
    }
}

// ------------------------------------------------------------------------------------------------
// The cell puzzle: eight cells on a panel, each flipping itself and its two neighbours unless a
// test says otherwise.

class CellsTest : public RiddleTest {
protected:
    // The three cell indices that one press flips, in order. Repeats are allowed, and each mention
    // flips the cell once more.
    struct Triple {
        int a, b, c;
    };
    void SetUp() override {
        RiddleTest::SetUp();
        Reload({});
    }
    // lit: the cells that start lit; flips: the triple of each cell, by default its ring.
    void Reload(std::set<int> lit, std::vector<Triple> flips = {}) {
        json objects = json::array();
        json cells = json::array();
        json cellObjects = json::array();
        for (int i = 0; i < 8; ++i) {
            // Cells without a given triple use the ring. Adding 7 steps back by one without going
            // negative: cell 0 flips 7, 0 and 1, and cell 7 flips 6, 7 and 0.
            Triple t = i < static_cast<int>(flips.size()) ? flips[i] : Triple{(i + 7) % 8, i, (i + 1) % 8};
            std::string path = "Panel/Cell" + std::to_string(i);
            bool on = lit.count(i) > 0;
            // The two click operations depend on their order: GetCellNum hands this cell's triple
            // to the puzzle, then ChState flips the cells the puzzle holds. Reversed, a press
            // would flip the triple of the press before. Sprite and active come from the same
            // value, so picture and state agree from the start.
            cellObjects.push_back(Thing("Cell" + std::to_string(i),
                                        {{{"type", "Image"}, {"sprite", on ? "on" : "off"}},
                                         {{"type", "Button"},
                                          {"onClick",
                                           {{{"target", path}, {"component", "PuzzleButtonScr"}, {"operation", "GetCellNum"}},
                                            {{"target", "Puzzle"}, {"component", "PuzzleScr"}, {"operation", "ChState"}}}}},
                                         {{"type", "PuzzleButtonScr"},
                                          {"Puzzle", "Puzzle"},
                                          {"chCell1", t.a},
                                          {"chCell2", t.b},
                                          {"chCell3", t.c},
                                          {"activ", "on"},
                                          {"inactiv", "off"},
                                          {"active", on}}}));
            // The position in this list is the index that the triples refer to.
            cells.push_back(path);
        }
        json panel = Thing("Panel", json::array(), false);
        panel["children"] = cellObjects;
        objects.push_back(panel);
        json buttons = Thing("Buttons");
        buttons["children"] = {Thing("PuzzleButt", json::array(), false)};
        objects.push_back(buttons);
        objects.push_back(Thing("Controls"));
        objects.push_back(Thing("EndButt", json::array(), false));
        objects.push_back(Thing("Door", {{{"type", "AudioSource"}},
                                         {{"type", "BoxCollider"}},
                                         {{"type", "DoorScr"}, {"close", true}, {"col", "Door"}}}));
        objects.push_back(Thing("DoorImages"));
        objects.push_back(Thing("DoorPicture", {{{"type", "SpriteRenderer"}, {"sprite", "locked"}}}));
        objects.push_back(Thing("Volume", {Trigger(),
                                           {{"type", "PuzzleTrigger"},
                                            {"puzzleButton", "Buttons/PuzzleButt"},
                                            {"buttons", "Buttons"},
                                            {"controls", "Controls"},
                                            {"puzzle", "Panel"},
                                            {"endPuzzleButt", "EndButt"}}}));
        objects.push_back(Thing("Puzzle", {{{"type", "PuzzleScr"},
                                            {"Cells", cells},
                                            {"puzzle", "Panel"},
                                            {"buttons", "Buttons"},
                                            {"controls", "Controls"},
                                            {"door", "Door"},
                                            {"doorsImages", "DoorImages"},
                                            {"puzzleBut", "Buttons/PuzzleButt"},
                                            {"doorPuzzle", "DoorPicture"},
                                            {"puzzleEndButt", "EndButt"},
                                            {"puzzleCol", "Volume"},
                                            {"puzzle2", "solved"}}}));
        // All four sprites look alike because the tests compare only their names.
        json sprite = {{"color", {1, 1, 1, 1}}, {"shape", "rect"}};
        LoadObjects(objects, {{"Sprite", {{"on", sprite}, {"off", sprite}, {"locked", sprite}, {"solved", sprite}}}});
    }

    PuzzleTrigger& Trig() { return Get<PuzzleTrigger>("Volume"); }
    PuzzleScr& Puzzle() { return Get<PuzzleScr>("Puzzle"); }
    std::string CellPath(int i) { return "Panel/Cell" + std::to_string(i); }
    // Goes through the button instead of calling the puzzle, so a cell on a hidden panel does not
    // react. Tests therefore call PuzzleOn before pressing.
    void PressCell(int i) { Tap(CellPath(i)); }
    // Also checks each cell's picture against its state, so every call is an assertion as well as
    // a query. It works with the panel hidden too.
    std::set<int> Lit() {
        std::set<int> lit;
        for (int i = 0; i < 8; ++i) {
            bool on = Get<PuzzleButtonScr>(CellPath(i)).active;
            // The picture always follows the state.
            EXPECT_EQ(Get<Image>(CellPath(i)).sprite->name, on ? "on" : "off") << "cell " << i;
            if (on) lit.insert(i);
        }
        return lit;
    }
    bool Solved() { return !Get<DoorScr>("Door").close; }
    void ExpectSolvedLook() {
        EXPECT_FALSE(Shown("Panel"));
        EXPECT_TRUE(Shown("Buttons"));
        EXPECT_TRUE(Shown("Controls"));
        EXPECT_FALSE(Get<DoorScr>("Door").close);
        EXPECT_FALSE(Get<DoorScr>("Door").open);  // unlocked, still shut
        EXPECT_FALSE(Shown("DoorImages"));
        EXPECT_FALSE(Get<BoxCollider>("Volume").enabled);
        EXPECT_FALSE(Shown("Buttons/PuzzleButt"));
        EXPECT_FALSE(Shown("EndButt"));
        EXPECT_EQ(Get<SpriteRenderer>("DoorPicture").sprite->name, "solved");
    }
};

// Flips are applied one after another. With {3, 3, 4} and cell 3 lit, 3 goes dark, lights again,
// and then 4 lights, leaving {3, 4}. The same press twice flips every cell an even number of
// times, which restores the start.
TEST_F(CellsTest, APressFlipsItsThreeCellsAndACellNamedTwiceFlipsBack) {
    struct Case {
        const char* name;
        Triple flips;
        std::set<int> lit;
        std::set<int> after;
    };
    const Case cases[] = {
        {"three cells", {7, 0, 1}, {}, {7, 0, 1}},
        {"lit ones go dark", {7, 0, 1}, {0, 4}, {7, 1, 4}},
        {"one cell twice", {3, 3, 4}, {3}, {3, 4}},
        {"first and last alike", {2, 5, 2}, {}, {5}},
        {"one cell three times", {6, 6, 6}, {}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only cell 0 gets the case's triple, and it is the one pressed; the other seven keep the
        // ring.
        Reload(c.lit, {c.flips});
        Trig().PuzzleOn();
        PressCell(0);
        EXPECT_EQ(Lit(), c.after);
        EXPECT_FALSE(Solved());
        EXPECT_EQ(Puzzle().cell1, c.flips.a);
        EXPECT_EQ(Puzzle().cell2, c.flips.b);
        EXPECT_EQ(Puzzle().cell3, c.flips.c);
        // The same press again undoes it.
        PressCell(0);
        EXPECT_EQ(Lit(), c.lit);
    }
}

// Solving needs all eight cells lit after the press. From {2, 3, 4, 5, 6}, pressing 0 lights 7, 0
// and 1 and solves. From 2 to 7 lit, the same press lights 0 and 1 but darkens 7, so one cell is
// still missing.
TEST_F(CellsTest, ThePressThatLightsTheLastCellSolvesAtOnce) {
    struct Case {
        const char* name;
        std::set<int> lit;
        int press;
        bool solves;
    };
    const Case cases[] = {
        {"last three dark cells", {2, 3, 4, 5, 6}, 0, true},
        {"all lit but one, pressed elsewhere", {0, 1, 2, 3, 4, 5, 6}, 3, false},
        {"lights two, darkens one", {2, 3, 4, 5, 6, 7}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(c.lit);
        Trig().PuzzleOn();
        PressCell(c.press);
        EXPECT_EQ(Solved(), c.solves);
        EXPECT_EQ(Shown("Panel"), !c.solves);
        if (c.solves) {
            ExpectSolvedLook();
            EXPECT_EQ(Lit().size(), 8u);
        }
    }
}

// The shortcut must give the same final scene as a real solution, with the panel open or closed,
// but without touching the cells.
TEST_F(CellsTest, EndPuzzleSolvesWithTheCellsLeftAsTheyAre) {
    for (bool panelOpen : {false, true}) {
        SCOPED_TRACE(panelOpen ? "panel open" : "panel closed");
        Reload({1, 4});
        if (panelOpen) Trig().PuzzleOn();
        Puzzle().EndPuzzle();
        ExpectSolvedLook();
        EXPECT_EQ(Lit(), (std::set<int>{1, 4}));
    }
    // The door stays unlocked and the prompt gone whatever the cells do afterwards.
    Walk("Player", Object("Volume").transform.Position());
    EXPECT_FALSE(Shown("Buttons/PuzzleButt"));
    EXPECT_TRUE(Solved());
}

TEST_F(CellsTest, ThePromptFollowsAnyBodyAndThePanelKeepsTheCellsWhenClosed) {
    const Vector3 at = Object("Volume").transform.Position();
    Walk("Player", at);
    EXPECT_TRUE(Shown("Buttons/PuzzleButt"));
    // The Doctor leaving takes the prompt down; the player still inside raises it again.
    Trig().OnTriggerExit(Get<BoxCollider>("Doctor"));
    EXPECT_FALSE(Shown("Buttons/PuzzleButt"));
    engine->Frames(2);
    EXPECT_TRUE(Shown("Buttons/PuzzleButt"));

    Trig().PuzzleOn();
    EXPECT_TRUE(Shown("Panel"));
    EXPECT_TRUE(Shown("EndButt"));
    EXPECT_FALSE(Shown("Buttons"));
    EXPECT_FALSE(Shown("Controls"));
    PressCell(2);
    Trig().PuzzleOff();
    EXPECT_FALSE(Shown("Panel"));
    EXPECT_FALSE(Shown("EndButt"));
    EXPECT_TRUE(Shown("Buttons"));
    EXPECT_TRUE(Shown("Controls"));
    // A hidden panel takes no presses.
    PressCell(5);
    Trig().PuzzleOn();
    // Pressing 2 lit 1, 2 and 3, and closing kept them. Had the press on the hidden panel counted,
    // 4, 5 and 6 would be lit too.
    EXPECT_EQ(Lit(), (std::set<int>{1, 2, 3}));
    EXPECT_FALSE(Solved());

    Walk("Player", kAway);
    EXPECT_FALSE(Shown("Buttons/PuzzleButt"));
}

TEST_F(CellsTest, ACellIndexOutsideTheListIsReportedAsASceneError) {
    testExpectsNoErrors = false;
    // Index 8 is one past the last of the eight cells, the nearest value that is out of range.
    Reload({}, {{0, 8, 1}});
    Trig().PuzzleOn();
    PressCell(0);
    // Exactly one error is expected for one press, and its text must name the component so that
    // the faulty scene entry can be found.
    ASSERT_EQ(engine->Errors().size(), 1u);
    EXPECT_NE(engine->Errors().front().find("PuzzleScr"), std::string::npos) << engine->Errors().front();
    EXPECT_FALSE(Solved());
}

}  // namespace
}  // namespace dh
