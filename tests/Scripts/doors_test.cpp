/*
 * Tests the doors on a small scene built as JSON: a registry of two doors, a trigger volume with a
 * prompt, a side door with a prompt of its own, and bodies that differ in name and tag. Each test
 * starts from a freshly loaded scene that has run one frame. Most then set door flags or call a
 * component's methods directly and look at the result, some of them at once and some after
 * stepping frames. One test walks bodies through the volume instead, so that the engine raises the
 * trigger events itself. Expected angles rest on 60 frames a second and a door's default smoothing
 * of 2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Doctor/BorrowScr.h"
#include "Scripts/GameScripts/Doors/DoorButtonScr.h"
#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Doors/DoorsStatesScr.h"
#include "Scripts/GameScripts/Triggers/DoorTriggerScr.h"
#include "Scripts/GameScripts/UI/TipsScr.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

// Both colours start with alpha 0, so a tip is invisible until a door raises it. The TipsScr
// points back at its own object for the image and the text, which is why the path has to include
// the Canvas parent.
json Tip(const std::string& name) {
    std::string path = "Canvas/" + name;
    return {{"name", name},
            {"components",
             {{{"type", "Image"}, {"color", {1, 1, 1, 0}}},
              {{"type", "Text"}, {"color", {0, 0, 0, 0}}},
              {{"type", "TipsScr"}, {"img", path}, {"txt", path}}}}};
}

// A pivot that carries its door, its audio source and the leaf collider as a child.
json Pivot(const std::string& name, const std::string& path) {
    // The name is only the object's own, while the path is the full way down from the scene root.
    // The leaf is looked up through the path, so the two must agree on their last part, as in
    // "DoorPivot" and "SideDoor/DoorPivot".
    return {{"name", name},
            {"components",
             {{{"type", "AudioSource"}},
              {{"type", "DoorScr"},
               {"closed", "doorLocked"},
               {"opened", "doorOpened"},
               {"col", path + "/Leaf"},
               {"swampedTip", "Canvas/SwampedTip"},
               {"closedTip", "Canvas/ClosedTip"}}}},
            {"children", {{{"name", "Leaf"}, {"components", {{{"type", "BoxCollider"}}}}}}}};
}

// Name and tag are separate parameters because the trigger tests one or the other depending on the
// event, and the tests need bodies that match only one of them.
json Body(const std::string& name, const std::string& tag) {
    return {{"name", name}, {"tag", tag}, {"components", {{{"type", "BoxCollider"}, {"kinematicBody", true}}}}};
}

// Two registered doors behind one prompt (the trigger stands at door 1), a door with its own
// prompt, and the bodies that walk into the volumes.
json DoorScene() {
    json objects = json::array();
    objects.push_back({{"name", "Canvas"},
                       {"children",
                        {Tip("ClosedTip"), Tip("SwampedTip"), {{"name", "DoorButton"}, {"active", false}},
                         {{"name", "LockedImages"}, {"active", false}},
                         {{"name", "SideDoorButton"}, {"active", false}}}}});
    // The order of this list is the numbering: doorNum 0 means Door0/Pivot and doorNum 1 means
    // Door1/Pivot. The trigger below carries both the number 1 and the pivot of door 1, and the
    // two have to stay in step.
    objects.push_back({{"name", "Doors"},
                       {"components", {{{"type", "DoorsStatesScr"}, {"doors", {"Door0/Pivot", "Door1/Pivot"}}}}}});
    objects.push_back({{"name", "Door0"}, {"children", {Pivot("Pivot", "Door0/Pivot")}}});
    objects.push_back({{"name", "Door1"}, {"children", {Pivot("Pivot", "Door1/Pivot")}}});
    objects.push_back({{"name", "Trigger1"},
                       {"position", {10, 0, 0}},
                       {"components",
                        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
                         {{"type", "DoorTriggerScr"},
                          {"doorNum", 1},
                          {"doorStates", "Doors"},
                          {"doorButton", "Canvas/DoorButton"},
                          {"doctor", "Doctor"},
                          {"doorPivot", "Door1/Pivot"},
                          {"doorLockedImages", "Canvas/LockedImages"}}}}});
    // The scene points `door` elsewhere; Start replaces it with the child pivot.
    objects.push_back({{"name", "SideDoor"},
                       {"components",
                        {{{"type", "DoorButtonScr"},
                          {"doorButton", "Canvas/SideDoorButton"},
                          {"door", "Door0/Pivot"}}}},
                       {"children", {Pivot("DoorPivot", "SideDoor/DoorPivot")}}});
    // The component is disabled and only serves as a place for the trigger to write to. Its
    // starting number 7 matches no registered door, so a later 1 can only have come from the
    // trigger.
    json doctor = Body("Doctor", "Doctor");
    doctor["components"].push_back({{"type", "BorrowScr"}, {"doorNum", 7}, {"enabled", false}});
    objects.push_back(doctor);
    objects.push_back(Body("Player", "Player"));
    objects.push_back({{"name", "Decoy"}, {"children", {Body("Player", "Untagged")}}});  // named, not tagged
    objects.push_back(Body("Shadow", "Player"));                                       // tagged, not named
    return {{"name", "doorsTest"},
            {"assets", {{"AudioClip", {{"doorLocked", {{"length", 0.5}}}, {"doorOpened", {{"length", 1}}}}}}},
            {"objects", objects}};
}

// Degrees of the pivot's local turn about its vertical axis, signed.
float Yaw(Quaternion q) { return static_cast<float>(2 * std::atan2(q.y, q.w) * 180 / 3.14159265358979323846); }

// Loads the door scene before each test and gives short access to its parts by path. Reload may
// also be called in the middle of a test to start a table case from a clean scene; tests that do
// so fetch their component references after it, not before.
class DoorsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Reload();
    }
    void Reload() {
        if (!engine) StartEngine();
        // A fatal assertion in a helper leaves only the helper, so a failed load skips the frame
        // below but does not by itself end the test that called Reload.
        ASSERT_TRUE(engine->LoadJsonNow(DoorScene(), "doorsTest.json")) << engine->LastLoadError();
        // Once this frame is over the components have had their Start, which the side door needs
        // in order to swap its configured door for its own child pivot.
        engine->Frame();
    }
    void Frames(int n) { engine->Frames(n); }

    DoorScr& Door(const std::string& pivot) { return Get<DoorScr>(pivot); }
    Transform& PivotOf(const std::string& pivot) { return Object(pivot).transform; }
    Collider& Leaf(const std::string& pivot) { return Get<BoxCollider>(pivot + "/Leaf"); }
    AudioSource& Aud(const std::string& pivot) { return Get<AudioSource>(pivot); }
    // Reads the image's alpha only: 0 is a hidden tip and 1 a fully shown one.
    float TipAlpha(const std::string& tip) { return Get<Image>("Canvas/" + tip).color.a; }
    bool Active(const std::string& path) { return Object(path).activeSelf(); }
    DoorsStatesScr& Registry() { return Get<DoorsStatesScr>("Doors"); }
    DoorTriggerScr& Trigger() { return Get<DoorTriggerScr>("Trigger1"); }
    Collider& BodyAt(const std::string& path) { return Get<BoxCollider>(path); }
};

TEST_F(DoorsTest, TheLeafIsSolidExceptStrictlyInsideTheMidSwingWindows) {
    struct Case {
        float y;
        bool solid;
    };
    std::vector<Case> cases;
    // The edges themselves are solid; the nearest float inside each edge is not.
    for (auto [low, high] : {std::pair{0.1f, 0.6f}, {-0.6f, -0.1f}, {0.72f, 0.98f}}) {
        // Five samples for each window: both edges, the closest float inside each edge, and the
        // middle. For the first window that is 0.1, 0.6, the floats just above 0.1 and just below
        // 0.6, and 0.35. Comparing with "or equal" in place of a strict test would fail on the
        // edges.
        cases.push_back({low, true});
        cases.push_back({high, true});
        cases.push_back({std::nextafter(low, high), false});
        cases.push_back({std::nextafter(high, low), false});
        cases.push_back({(low + high) / 2, false});
    }
    // Angles outside the windows: 0 is the shut door, 0.66 lies in the gap between 0.6 and 0.72,
    // and -0.7071068 is the sine of -45 degrees, which is the door fully open at -90.
    for (float y : {0.0f, 0.66f, -0.7071068f, 0.99f, -0.99f}) cases.push_back({y, true});

    DoorScr& door = Door("Door0/Pivot");
    for (const Case& c : cases) {
        SCOPED_TRACE("y = " + std::to_string(c.y));
        // Choosing w this way keeps the quaternion at unit length, so y is exactly the value under
        // test. The door is shut and eases back towards 0 in the same frame, so the samples next
        // to an edge only pass if the collider is decided before the swing moves the leaf.
        PivotOf("Door0/Pivot").localRotation = {0, c.y, 0, std::sqrt(1 - c.y * c.y)};
        // Starts the collider in the wrong state, so the case passes only if the frame really
        // writes it.
        door.col->enabled = !c.solid;
        Frames(1);
        EXPECT_EQ(Leaf("Door0/Pivot").enabled, c.solid);
    }
}

// A turn of -40 degrees gives y = sin(-20 degrees), about -0.34, which is inside the window from
// -0.6 to -0.1. The local y stays 0, for which the leaf would be solid, so the two readings give
// opposite answers.
TEST_F(DoorsTest, TheWindowsReadTheWorldRotationNotTheLocalOne) {
    // The pivot stands at its closed local angle, but its door frame is turned by -40 degrees.
    Object("Door0").transform.localRotation = Quaternion::AngleAxis(-40, Vector3::Up());
    Frames(1);
    EXPECT_EQ(PivotOf("Door0/Pivot").localRotation, Quaternion::Identity());
    EXPECT_FALSE(Leaf("Door0/Pivot").enabled);
}

TEST_F(DoorsTest, ASwingEasesToItsTargetAndCovers95PercentInAboutOneAndAHalfSeconds) {
    DoorScr& door = Door("Door0/Pivot");
    Transform& pivot = PivotOf("Door0/Pivot");
    door.ChangeDoorState();
    ASSERT_TRUE(door.open);
    int frames = 0;
    float previous = 0;
    // Runs until less than 5 percent of the swing, 4.5 degrees, is left. The limit of 600 frames
    // ends the loop if the door never gets there.
    while (std::abs(Yaw(pivot.localRotation) + 90) > 0.05f * 90 && frames < 600) {
        float before = Yaw(pivot.localRotation);
        Frames(1);
        ++frames;
        float now = Yaw(pivot.localRotation);
        // Each frame covers smooth x frame time (1/30) of what is left, never past the target.
        EXPECT_NEAR(now - before, (-90 - before) / 30, 1e-3f) << "frame " << frames;
        EXPECT_LT(now, previous);
        EXPECT_GE(now, -90);
        // The collider follows the angle the leaf stood at when the frame began.
        if (before < -12 && before > -73) {
            // The window edges in degrees are twice the arcsine of y: 0.1 gives about 11.5 and 0.6
            // about 73.7. The checks leave out the degree around each edge, between 11 and 12 and
            // between 73 and 74, so rounding cannot decide the result.
            EXPECT_FALSE(Leaf("Door0/Pivot").enabled) << before;
        } else if (before > -11 || before < -74) {
            EXPECT_TRUE(Leaf("Door0/Pivot").enabled) << before;
        }
        previous = now;
    }
    EXPECT_NEAR(frames, 89, 1);  // ln 0.05 / ln(29/30) = 88.4
    Frames(600);
    EXPECT_NEAR(Yaw(pivot.localRotation), -90, 0.01f);
    EXPECT_TRUE(Leaf("Door0/Pivot").enabled);
}

TEST_F(DoorsTest, APressMidSwingTurnsTheLeafBackFromWhereItIs) {
    DoorScr& door = Door("Door0/Pivot");
    Transform& pivot = PivotOf("Door0/Pivot");
    door.ChangeDoorState();
    Frames(30);
    float turned = Yaw(pivot.localRotation);
    // After 30 frames (29/30)^30, about 36 percent, of the turn is left, which puts the leaf near
    // -57 degrees. The bounds only make sure that the second press comes well inside the swing.
    ASSERT_LT(turned, -30);
    ASSERT_GT(turned, -80);
    door.ChangeDoorState();
    EXPECT_FALSE(door.open);
    Frames(1);
    float back = Yaw(pivot.localRotation);
    // The first frame back covers a thirtieth of the way to 0 from where the leaf stands, about
    // 1.9 degrees from -57. A swing that restarted from -90 would miss this.
    EXPECT_NEAR(back - turned, -turned / 30, 1e-3f);
    for (int i = 0; i < 600; ++i) {
        float before = Yaw(pivot.localRotation);
        Frames(1);
        EXPECT_GE(Yaw(pivot.localRotation), before);
        EXPECT_LE(Yaw(pivot.localRotation), 1e-3f);
    }
    EXPECT_NEAR(Yaw(pivot.localRotation), 0, 0.01f);
}

TEST_F(DoorsTest, ThePromptTogglesFreeDoorsAndRefusesLockedOrJammedOnes) {
    struct Case {
        const char* name;
        bool close, swamp, open;
        const char* tip;  // the tip shown, or nullptr
        const char* clip;
        bool openAfter;
    };
    // The flags decide in a fixed order. A jam wins over a lock when both are set, and either one
    // refuses the press whichever way the door stands, so a locked door that is open cannot be
    // shut.
    const Case cases[] = {
        {"locked", true, false, false, "ClosedTip", "doorLocked", false},
        {"locked standing open", true, false, true, "ClosedTip", "doorLocked", true},
        {"jammed", false, true, false, "SwampedTip", "doorLocked", false},
        {"locked and jammed", true, true, false, "SwampedTip", "doorLocked", false},
        {"free and shut", false, false, false, nullptr, "doorOpened", true},
        {"free and open", false, false, true, nullptr, "doorOpened", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tip raised or a clip loaded by one case would otherwise still be there when the next
        // one is checked.
        Reload();
        DoorScr& door = Door("Door1/Pivot");
        door.close = c.close;
        door.swamp = c.swamp;
        door.open = c.open;
        // The press goes through the registry, which picks the door by this number. No frame runs
        // afterwards, so the door's flags, clip and tip must all change within the call itself.
        Registry().doorNum = 1;
        Registry().ChangeDoorState();
        EXPECT_EQ(door.open, c.openAfter);
        EXPECT_EQ(door.close, c.close);
        EXPECT_EQ(door.swamp, c.swamp);
        ASSERT_NE(Aud("Door1/Pivot").clip, nullptr);
        EXPECT_EQ(Aud("Door1/Pivot").clip->name, c.clip);
        EXPECT_TRUE(Aud("Door1/Pivot").isPlaying());
        for (const char* tip : {"ClosedTip", "SwampedTip"})
            EXPECT_EQ(TipAlpha(tip), c.tip && std::string(c.tip) == tip ? 1 : 0) << tip;
        // The other registered door is left alone.
        EXPECT_FALSE(Door("Door0/Pivot").open);
        EXPECT_FALSE(Aud("Door0/Pivot").isPlaying());
    }
    EXPECT_TRUE(engine->Errors().empty()) << (engine->Errors().empty() ? std::string() : engine->Errors().front());
}

TEST_F(DoorsTest, UnlockingLetsTheNextPressOpenButDoesNotOpen) {
    DoorScr& door = Door("Door1/Pivot");
    door.close = true;
    door.ChangeDoorState();
    door.close = false;  // a key, a pincode or a solved puzzle
    // Two seconds pass with the lock off. A refused press that was remembered would open the door
    // in this time and turn the pivot away from its exact starting rotation.
    Frames(120);
    EXPECT_FALSE(door.open);
    EXPECT_EQ(PivotOf("Door1/Pivot").localRotation, Quaternion::Identity());
    door.ChangeDoorState();
    EXPECT_TRUE(door.open);
    EXPECT_EQ(Aud("Door1/Pivot").clip->name, "doorOpened");
}

TEST_F(DoorsTest, EachBodyMeetsTheDoorTriggerByItsOwnTest) {
    struct Case {
        const char* body;
        bool showsOnEnter;   // name "Player"
        bool countsOnStay;   // tag "Player": registry, images and hiding on leave
        bool isDoctor;       // tag "Doctor"
    };
    const Case cases[] = {
        {"Player", true, true, false},
        {"Doctor", false, false, true},
        {"Decoy/Player", true, false, false},
        {"Shadow", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Reload();
        Door("Door1/Pivot").close = true;
        // Like the Doctor's 7, the 9 is a marker that the trigger never writes, so an untouched
        // registry can be told from one set to door 1.
        Registry().doorNum = 9;
        Collider& body = BodyAt(c.body);

        // The handlers are called directly and no frame runs between them, so each check sees the
        // effect of one event for one body.
        Trigger().OnTriggerEnter(body);
        EXPECT_EQ(Active("Canvas/DoorButton"), c.showsOnEnter);
        EXPECT_EQ(Get<BorrowScr>("Doctor").doorNum, c.isDoctor ? 1 : 7);
        EXPECT_FALSE(Active("Canvas/LockedImages"));

        Trigger().OnTriggerStay(body);
        EXPECT_EQ(Registry().doorNum, c.countsOnStay ? 1 : 9);
        EXPECT_EQ(Active("Canvas/LockedImages"), c.countsOnStay);
        EXPECT_EQ(Active("Canvas/DoorButton"), c.showsOnEnter);  // staying never shows the prompt

        // Both objects are switched on by hand so that a leave that hides them differs visibly
        // from one that does nothing. The decoy raises the prompt on entering by its name, yet
        // cannot take it away, because leaving goes by the tag.
        Object("Canvas/DoorButton").SetActive(true);
        Object("Canvas/LockedImages").SetActive(true);
        Trigger().OnTriggerExit(body);
        EXPECT_EQ(Active("Canvas/DoorButton"), !c.countsOnStay);
        EXPECT_EQ(Active("Canvas/LockedImages"), !c.countsOnStay);
        // Leaving keeps the registry's number.
        EXPECT_EQ(Registry().doorNum, c.countsOnStay ? 1 : 9);
        EXPECT_EQ(Get<BorrowScr>("Doctor").doorNum, c.isDoctor ? 1 : 7);
    }
}

TEST_F(DoorsTest, LockedImagesShowAtRefusingDoorsAndStayUntilThePlayerLeaves) {
    struct Case {
        const char* name;
        bool close, swamp, images;
    };
    const Case cases[] = {
        {"free", false, false, false},
        {"locked", true, false, true},
        {"jammed", false, true, true},
    };
    Collider& player = BodyAt("Player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is not reloaded between these cases; the leave at the end of each one is what
        // clears the images for the next.
        Door("Door1/Pivot").close = c.close;
        Door("Door1/Pivot").swamp = c.swamp;
        Trigger().OnTriggerEnter(player);
        Trigger().OnTriggerStay(player);
        EXPECT_EQ(Active("Canvas/LockedImages"), c.images);
        Trigger().OnTriggerExit(player);
        EXPECT_FALSE(Active("Canvas/LockedImages"));
    }

    Door("Door1/Pivot").swamp = false;
    Door("Door1/Pivot").close = true;
    Trigger().OnTriggerEnter(player);
    Trigger().OnTriggerStay(player);
    Door("Door1/Pivot").close = false;
    // Staying only ever switches the images on. With the door now unlocked this call leaves them
    // showing, and it takes a leave and a new entry for the free door to show none.
    Trigger().OnTriggerStay(player);
    EXPECT_TRUE(Active("Canvas/LockedImages"));
    EXPECT_TRUE(Active("Canvas/DoorButton"));
    Trigger().OnTriggerExit(player);
    EXPECT_FALSE(Active("Canvas/LockedImages"));
    Trigger().OnTriggerEnter(player);
    Trigger().OnTriggerStay(player);
    EXPECT_FALSE(Active("Canvas/LockedImages"));
}

TEST_F(DoorsTest, WalkingThroughTheDoorVolumeRaisesAndDropsThePrompt) {
    // Bodies start at the origin; the volume spans x 9..11 and a body reaches 0.5 either side.
    auto walkThrough = [&](const std::string& body, auto&& whileInside) {
        Transform& t = Object(body).transform;
        // Each frame moves the body by 0.15, so it ends at 17.85, well past the volume. It first
        // touches at x = 8.55, while the callback waits until x is beyond 9, which gives the
        // trigger events a few frames to arrive.
        for (int frame = 0; frame < 120; ++frame) {
            t.localPosition.x = 0.15f * static_cast<float>(frame);
            engine->Frame();
            if (t.localPosition.x > 9 && t.localPosition.x < 11) whileInside();
        }
        t.localPosition.x = 0;
        engine->Frame();
    };
    DoorScr& door = Door("Door1/Pivot");
    door.close = true;

    walkThrough("Doctor", [&] { EXPECT_FALSE(Active("Canvas/DoorButton")); });
    EXPECT_EQ(Get<BorrowScr>("Doctor").doorNum, 1);
    EXPECT_NE(Registry().doorNum, 1);

    bool pressed = false;
    walkThrough("Player", [&] {
        EXPECT_TRUE(Active("Canvas/DoorButton"));
        EXPECT_TRUE(Active("Canvas/LockedImages"));
        EXPECT_EQ(Registry().doorNum, 1);
        // The callback runs on many frames, and a second press would shut the door again. The
        // frames after the press still expect the locked images, although the door is unlocked by
        // then.
        if (!pressed) {
            door.close = false;
            Registry().ChangeDoorState();
            pressed = true;
        }
    });
    EXPECT_TRUE(door.open);
    EXPECT_FALSE(Active("Canvas/DoorButton"));
    EXPECT_FALSE(Active("Canvas/LockedImages"));
    EXPECT_TRUE(engine->Errors().empty());
}

TEST_F(DoorsTest, TheSideDoorActsOnItsOwnChildPivotAndAnyBodyRaisesItsPrompt) {
    auto& side = Get<DoorButtonScr>("SideDoor");
    // The scene names Door0/Pivot here, so the comparison holds only if Start has replaced it. The
    // presses below confirm it by moving the side door and leaving door 0 shut.
    EXPECT_EQ(side.door.TryGet(), &Object("SideDoor/DoorPivot"));
    side.ChangeDoorA();
    EXPECT_TRUE(Door("SideDoor/DoorPivot").open);
    EXPECT_FALSE(Door("Door0/Pivot").open);
    side.ChangeDoorA();
    EXPECT_FALSE(Door("SideDoor/DoorPivot").open);

    // Any leaving body hides the prompt, even with the player still inside; his next stay shows
    // it again.
    side.OnTriggerStay(BodyAt("Player"));
    EXPECT_TRUE(Active("Canvas/SideDoorButton"));
    side.OnTriggerStay(BodyAt("Doctor"));
    side.OnTriggerExit(BodyAt("Doctor"));
    EXPECT_FALSE(Active("Canvas/SideDoorButton"));
    side.OnTriggerStay(BodyAt("Player"));
    EXPECT_TRUE(Active("Canvas/SideDoorButton"));
}

TEST_F(DoorsTest, TheComponentsAreRegisteredWithTheirFieldsAndOperations) {
    struct Case {
        const char* type;
        std::vector<const char*> fields, operations;
    };
    const Case cases[] = {
        {"TipsScr", {"img", "txt"}, {"Unfade"}},
        {"DoorScr",
         {"doorOpAngle", "doorClAngle", "smooth", "open", "close", "swamp", "closed", "opened", "col", "swampedTip",
          "closedTip"},
         {"ChangeDoorState"}},
        {"DoorsStatesScr", {"doors", "doorNum"}, {"ChangeDoorState"}},
        {"DoorTriggerScr", {"doorNum", "doorStates", "doorButton", "doctor", "doorPivot", "doorLockedImages"}, {}},
        {"DoorButtonScr", {"doorButton", "door"}, {"ChangeDoorA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ComponentTypeInfo* type = ComponentRegistry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr);
        // The count and the lookups by name work together: the lookups catch a field that is
        // missing or renamed, the count one that was added without being listed here. A new field
        // or operation therefore needs an entry in the table.
        EXPECT_EQ(type->fields.size(), c.fields.size());
        for (const char* field : c.fields) EXPECT_NE(type->FindField(field), nullptr) << field;
        EXPECT_EQ(type->operations.size(), c.operations.size());
        for (const char* op : c.operations) EXPECT_NE(type->FindOperation(op), nullptr) << op;
    }
    // The defaults of a door and of a registry that the scene leaves as they are.
    DoorScr door;
    // This door is built on its own, outside the engine, so the values are those of the class and
    // not of a scene. The swing tests depend on them: the target of -90 and the thirtieth of the
    // rest per frame, 2 times 1/60.
    EXPECT_EQ(door.doorOpAngle, -90);
    EXPECT_EQ(door.doorClAngle, 0);
    EXPECT_EQ(door.smooth, 2);
    DoorsStatesScr registry;
    ASSERT_EQ(registry.doors.size(), 5u);
    for (const auto& slot : registry.doors) EXPECT_FALSE(slot.IsSet());
}

}  // namespace
}  // namespace dh
