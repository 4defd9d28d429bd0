/*
 * Builds a small scene of the first floor's books, shelf and paintings and checks prompts, flags,
 * movements and sounds frame by frame. A test puts a body into a trigger volume, steps a few
 * frames so that the physics notices it, presses the prompt's button and reads the result. The
 * components are joined by the names and click calls in the scene's JSON, so a pressed button does
 * exactly what FixturesScene wires to it. Movements are compared with a fixed frame of a sixtieth
 * of a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/Objects/PaintsPartsScr.h"
#include "Scripts/GameScripts/Triggers/BookShelfScr.h"
#include "Scripts/GameScripts/Triggers/PaintTriggerScr1.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "tests/Scripts/SoundWatch.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/MathAsserts.h"

namespace dh {
namespace {

using nlohmann::json;

// Prompts are made with `active` false, so a prompt that is shown later was raised by something
// the test did.
json Thing(const std::string& name, json components = json::array(), bool active = true) {
    return {{"name", name}, {"active", active}, {"components", std::move(components)}};
}
json At(json object, Vector3 p) {
    object["position"] = {p.x, p.y, p.z};
    return object;
}
// The cube is centred on its object, so the default size reaches one unit to each side.
json Volume(float size = 2) { return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size, size, size}}}; }
json Call(const std::string& target, const std::string& component, const std::string& operation) {
    return {{"target", target}, {"component", component}, {"operation", operation}};
}
json Show(const std::string& target, bool value) {
    return {{"target", target}, {"component", "GameObject"}, {"operation", "SetActive"}, {"arg", value}};
}
json ButtonOf(json calls) { return {{"type", "Button"}, {"onClick", std::move(calls)}}; }

// Far outside the volumes, which all lie between x = 0 and x = 13.
const Vector3 kAway{100, 0, 0};
// Half a unit short of the forward line at z = -18.3 and 0.68 to the right of the sideways line at
// x = 12.32. The slide test's frame counts follow from these distances.
const Vector3 kShelfAt{13, 1, -18.8f};

// The first floor's fixtures at their own coordinates: the shelf with the book that goes into it,
// the book's pickup, the falling and the torn painting and two fragments. The player and the
// Doctor are kinematic bodies that tests place into and out of the volumes.
json FixturesScene() {
    json objects = json::array();
    objects.push_back(Thing("SavingInd", {{{"type", "Image"}}}));
    objects.push_back(Thing("Canvas", {{{"type", "SaveScr"}, {"savingInd", "SavingInd"}}}));
    for (const char* name : {"Player", "Doctor"}) {
        // The name is also used as the tag; apart from these two the Player and the Doctor are
        // built alike.
        json body = At(Thing(name, {{{"type", "BoxCollider"}, {"kinematicBody", true}}}), kAway);
        body["tag"] = name;
        objects.push_back(body);
    }

    // One press makes both calls: the volume's TakeBook and the shelf's GetBook. The book test
    // checks a flag on each side, so dropping either call breaks it.
    objects.push_back(Thing("BookButton", {ButtonOf({Call("BookVolume", "BookTrig", "TakeBook"),
                                                     Call("Shelf", "BookShelfScr", "GetBook")})},
                            false));
    objects.push_back(At(Thing("BookVolume", {Volume(), {{"type", "BookTrig"}, {"bookButt", "BookButton"},
                                                         {"book", "BookVolume"}, {"canvas", "Canvas"}}}),
                         {0, 0, -10}));
    // The shelf's prompt puts the book in and hides itself.
    objects.push_back(Thing("ShelfButton", {ButtonOf({Show("Shelf/Book", true), Show("ShelfButton", false)})}, false));
    json shelf = At(Thing("Shelf", {{{"type", "AudioSource"}, {"clip", "scrape"}},
                                    Volume(),
                                    {{"type", "BookShelfScr"}, {"bookButton", "ShelfButton"}}}),
                    kShelfAt);
    // The offset is relative to the shelf: -18.8 + 0.105 puts the book at z = -18.695 in the
    // world. It starts inactive and is switched on by the shelf's prompt.
    shelf["children"] = {At(Thing("Book", {{{"type", "BookScr"}, {"bookShelf", "Shelf"}}}, false), {0, 0, 0.105f})};
    objects.push_back(shelf);

    json falling = At(Thing("Falling", {{{"type", "AudioSource"}, {"clip", "thud"}}, Volume(1), {{"type", "PaintTriggerScr"}}}),
                      {0, 2, 10});
    falling["rotation"] = {0, -1, 0, 0};  // hangs half a turn round, facing the room
    objects.push_back(falling);

    objects.push_back(Thing("PaintButton", {ButtonOf({Call("TornPaint", "PaintTriggerScr1", "DeleteParts")})}, false));
    objects.push_back(At(Thing("TornPaint", {Volume(),
                                             {{"type", "MeshRenderer"}, {"materials", {"torn"}}},
                                             {{"type", "PaintTriggerScr1"},
                                              {"paint", "TornPaint"},
                                              {"paintButt", "PaintButton"},
                                              {"playerInfo", "Level"},
                                              {"paintNotFull", "torn"},
                                              {"paintFull", "whole"}}}),
                         {0, 1, 20}));
    objects.push_back(Thing("Level", {{{"type", "PaintsPartsScr"}, {"paintPartButt", "PartButton"}}}));
    // The fragment prompt counts one and takes the fragment away, or its volume would raise the
    // prompt again in the next physics step.
    objects.push_back(Thing("PartButton", {ButtonOf({Call("Level", "PaintsPartsScr", "AddPart"), Show("Part", false)})}, false));
    objects.push_back(At(Thing("Part", {Volume(), {{"type", "PaintPartScr"}, {"paintPartButton", "PartButton"}}}), {0, 0, 30}));

    // The clips have to outlast the tests, because SoundWatch would take a clip that ended and
    // began again for a new play. The longest run here is 600 frames, ten seconds.
    json assets = {{"AudioClip", {{"scrape", {{"length", 30}}}, {"thud", {{"length", 30}}}}},
                   {"Material", {{"torn", {{"color", {0.5, 0.4, 0.3}}}}, {"whole", {{"color", {0.9, 0.8, 0.6}}}}}}};
    return {{"name", "fixtures"}, {"assets", assets}, {"objects", objects}};
}

class BooksPaintingsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
        // Index 0, so that the save controller restores nothing.
        ASSERT_TRUE(engine->LoadJsonNow(FixturesScene(), "fixtures.json", 0)) << engine->LastLoadError();
        // Lets the components start before a test changes their state.
        engine->Frame();
    }
    void TearDown() override {
        // Makes an error reported during a test fail it, even when its own checks passed.
        ExpectNoErrors();
        EngineFixture::TearDown();
    }

    // Puts a body somewhere and lets the physics steps see it there.
    void Walk(const std::string& body, Vector3 to) {
        // The body jumps to the place without passing through what lies between. The three frames
        // also advance everything else in the scene, so a movement set off here has already begun
        // when Walk returns.
        Object(body).transform.SetPosition(to);
        engine->Frames(3);
    }
    Vector3 Pos(const std::string& path) { return Object(path).transform.Position(); }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    void Tap(const std::string& path) { Get<Button>(path).Press(); }
    // Returns a reference, so that tests can set the count as well as read it.
    int& Parts() { return Get<PaintsPartsScr>("Level").parts; }
    BookShelfScr& Shelf() { return Get<BookShelfScr>("Shelf"); }
};

TEST_F(BooksPaintingsTest, TheTornPaintingOffersItsPromptOnlyToThePlayerHoldingExactlyTwoFragments) {
    struct Row {
        const char* body;
        int parts;
        bool shown;
    };
    // Three fragments raise no prompt either: the count must be two, not at least two. The
    // Doctor's row has the right count, so there only the body can be the reason.
    for (Row row : {Row{"Player", 1, false}, {"Player", 2, true}, {"Player", 3, false}, {"Doctor", 2, false}}) {
        SCOPED_TRACE(std::string(row.body) + " with " + std::to_string(row.parts));
        Parts() = row.parts;
        Walk(row.body, Pos("TornPaint"));
        EXPECT_EQ(Shown("PaintButton"), row.shown);
        // Leaving puts the scene back for the next row, which must again begin with an entry into
        // the volume.
        Walk(row.body, kAway);
        EXPECT_FALSE(Shown("PaintButton"));
    }
}

TEST_F(BooksPaintingsTest, CompletingThePaintingKeepsThePromptUntilThePlayerLeavesAndClosesTheGate) {
    Parts() = 2;
    Walk("Player", Pos("TornPaint"));
    ASSERT_TRUE(Shown("PaintButton"));
    EXPECT_EQ(Get<MeshRenderer>("TornPaint").material()->name, "torn");

    Tap("PaintButton");
    engine->Frames(3);
    // Completing uses up both fragments, so the count drops from 2 to 0.
    EXPECT_EQ(Parts(), 0);
    EXPECT_TRUE(Get<PaintTriggerScr1>("TornPaint").full);
    EXPECT_EQ(Get<MeshRenderer>("TornPaint").material()->name, "whole");
    EXPECT_TRUE(Shown("PaintButton")) << "completing only closes the gate";

    Walk("Player", kAway);
    EXPECT_FALSE(Shown("PaintButton"));
    // A fresh entry, which would raise the prompt if the painting still offered itself.
    Walk("Player", Pos("TornPaint"));
    EXPECT_FALSE(Shown("PaintButton"));
}

TEST_F(BooksPaintingsTest, TheRestoredFlagSetsThePictureWithoutAnyPrompt) {
    // Sets only the flag, with no body near and no button pressed. One frame must be enough for
    // the painting to take its whole material from it.
    Get<PaintTriggerScr1>("TornPaint").full = true;
    engine->Frame();
    EXPECT_EQ(Get<MeshRenderer>("TornPaint").material()->name, "whole");
}

TEST_F(BooksPaintingsTest, AFragmentTakenThroughItsPromptCountsOnceAndDoesNotComeBack) {
    Parts() = 1;  // one brought from another floor
    Walk("Player", Pos("Part"));
    ASSERT_TRUE(Shown("PartButton"));
    Tap("PartButton");
    // The player is still standing where the fragment was, so these frames would bring the prompt
    // back if the volume were still live.
    engine->Frames(5);
    EXPECT_EQ(Parts(), 2);
    EXPECT_FALSE(Shown("PartButton"));
    EXPECT_FALSE(Shown("Part"));
}

TEST_F(BooksPaintingsTest, AFragmentWhoseVolumeStaysLiveIsOfferedAndCountedAgain) {
    Walk("Player", Pos("Part"));
    Get<PaintsPartsScr>("Level").AddPart();  // the count alone, as a prompt that leaves the fragment would
    // Counting hides the prompt, but the player is still inside the live volume and the next
    // physics steps raise it again. That is why the scene's own button also switches the fragment
    // off.
    EXPECT_FALSE(Shown("PartButton"));
    engine->Frames(3);
    EXPECT_TRUE(Shown("PartButton"));
    Get<PaintsPartsScr>("Level").AddPart();
    EXPECT_EQ(Parts(), 2);
}

TEST_F(BooksPaintingsTest, TheShelfPromptNeedsTheBookInHandWhenThePlayerWalksUp) {
    Walk("Player", Pos("Shelf"));
    EXPECT_FALSE(Shown("ShelfButton"));
    // The prompt is decided on the way in. Getting the book while already inside changes nothing
    // until the player has left and come back.
    Shelf().GetBook();  // taken while standing at the shelf
    engine->Frames(3);
    EXPECT_FALSE(Shown("ShelfButton"));
    Walk("Player", kAway);
    // The book is in hand by now, so the Doctor's visit shows that the shelf also looks at who
    // enters.
    Walk("Doctor", Pos("Shelf"));
    EXPECT_FALSE(Shown("ShelfButton"));
    Walk("Player", Pos("Shelf"));
    EXPECT_TRUE(Shown("ShelfButton"));
    Walk("Player", kAway);
    EXPECT_FALSE(Shown("ShelfButton"));
}

TEST_F(BooksPaintingsTest, TakingTheBookHidesItsPromptAndSetsBothBookFlags) {
    Walk("Player", Pos("BookVolume"));
    ASSERT_TRUE(Shown("BookButton"));
    Tap("BookButton");
    EXPECT_FALSE(Shown("BookButton"));
    // The `book` field names the volume's own object, so taking the book switches the trigger off
    // too; the second visit below therefore finds nothing to raise the prompt.
    EXPECT_FALSE(Shown("BookVolume"));
    EXPECT_TRUE(Get<SaveScr>("Canvas").haveBook);
    EXPECT_TRUE(Shelf().haveBook);
    Walk("Player", kAway);
    Walk("Player", {0, 0, -10});
    EXPECT_FALSE(Shown("BookButton"));
}

TEST_F(BooksPaintingsTest, ThePlacedBookSlidesInByFramesAndTheShelfOpensTwoSecondsAfterItArrives) {
    Shelf().GetBook();
    Walk("Player", Pos("Shelf"));
    Tap("ShelfButton");
    EXPECT_FALSE(Shown("ShelfButton"));
    // Read after the press but before the next frame, so it is the place from which the slide is
    // counted.
    const float start = Pos("Shelf/Book").z;
    int frames = 0;
    // The limit of 100 frames ends the loop if the book never arrives; the count below then fails.
    while (Pos("Shelf/Book").z >= -18.99f && frames < 100) {
        engine->Frame();
        ++frames;
        EXPECT_NEAR(Pos("Shelf/Book").z, start - 0.01f * frames, 1e-4f);
    }
    // From -18.695 in steps of 0.01, the book is at -18.985 after 29 frames, still short of the
    // line at -18.99, and at -18.995 after 30.
    EXPECT_EQ(frames, 30);
    engine->Frames(5);
    EXPECT_NEAR(Pos("Shelf/Book").z, start - 0.3f, 1e-4f) << "the book stops once it has arrived";

    // Five frames have passed since the arrival, so they are taken off to stand at 1.9 seconds.
    // Another 0.15 makes 2.05, just past the two-second wait.
    engine->Seconds(1.9 - 5.0 / 60);
    EXPECT_FALSE(Shelf().open);
    engine->Seconds(0.15);
    EXPECT_TRUE(Shelf().open);
}

TEST_F(BooksPaintingsTest, TheOpenShelfSlidesForwardThenSidewaysAndStopsWithASoundForEachSlide) {
    test::SoundWatch scrape(Get<AudioSource>("Shelf"));
    Shelf().open = true;
    std::vector<int> startsAt;
    int frame = 0;
    for (; frame < 600; ++frame) {
        Vector3 before = Pos("Shelf");
        engine->Frame();
        if (scrape.Sample()) startsAt.push_back(frame);
        Vector3 step = Pos("Shelf") - before;
        // The direction follows from where the shelf stood before the frame. The frame that
        // crosses the forward line is therefore still a full forward step, and the sideways
        // movement begins with the next one.
        if (before.z < -18.3f) {
            EXPECT_NEAR(step.z, 0.4f / 60, 1e-5f) << frame;
        } else {
            EXPECT_EQ(step.z, 0) << frame;
            EXPECT_NEAR(step.x, before.x > 12.32f ? -0.7f / 60 : 0, 1e-5f) << frame;
        }
    }
    EXPECT_GT(Pos("Shelf").z, -18.3f);
    EXPECT_LE(Pos("Shelf").x, 12.32f);
    // The shelf stops on the first frame that reaches the line, so it may overshoot by less than
    // one step. The 0.68 units take about 59 frames, which with the 75 forward ones fits well
    // within the 600.
    EXPECT_GT(Pos("Shelf").x, 12.32f - 0.7f / 60);
    // Forward from the first frame; sideways from the frame that passes the line (0.5 / (0.4/60)).
    ASSERT_EQ(startsAt.size(), 2u);
    EXPECT_EQ(startsAt[0], 0);
    EXPECT_NEAR(startsAt[1], 75, 1);
}

TEST_F(BooksPaintingsTest, AShelfRestoredOpenPastBothLinesStaysStillAndSilent) {
    // The first position lies exactly on the sideways line, which already counts as arrived; the
    // second is well past both lines.
    for (Vector3 at : {Vector3{12.32f, 1, -18.2f}, Vector3{11, 1, -17}}) {
        SCOPED_TRACE(test::Str(at));
        Object("Shelf").transform.SetPosition(at);
        test::SoundWatch scrape(Get<AudioSource>("Shelf"));
        Shelf().open = true;
        engine->Frames(60);
        // A tolerance of zero: even a single step in either direction would show.
        EXPECT_TRUE(test::Near(Pos("Shelf"), at, 0));
        EXPECT_EQ(scrape.Count(), 0);
    }
}

// A shelf that comes to rest exactly on the forward line would otherwise stand there for good.
TEST_F(BooksPaintingsTest, AShelfExactlyOnTheForwardLineSlidesSideways) {
    Object("Shelf").transform.SetPosition({13, 1, -18.3f});
    Shelf().open = true;
    // Up to 1.4 units of sideways movement at 0.7 a second, twice the 0.68 needed to reach the
    // line.
    engine->Frames(120);
    EXPECT_FLOAT_EQ(Pos("Shelf").z, -18.3f);
    EXPECT_LE(Pos("Shelf").x, 12.32f);
}

TEST_F(BooksPaintingsTest, TheFallingPaintingTipsAndDropsByFramesAndThudsOnceOnTheFloor) {
    test::SoundWatch thud(Get<AudioSource>("Falling"));
    Walk("Doctor", Pos("Falling"));
    engine->Frames(10);
    // Ten more frames with the Doctor inside, where a single drop of 0.1 would already show.
    EXPECT_TRUE(test::Near(Pos("Falling"), {0, 2, 10}, 0)) << "only the player sets it off";
    Walk("Doctor", kAway);

    // Placed directly and not with Walk, whose three frames could hide the start of the fall. The
    // loop steps singly until the first drop and gives up after ten frames.
    Object("Player").transform.SetPosition(Pos("Falling"));
    int frames = 0;
    while (Pos("Falling").y == 2 && frames < 10) {
        engine->Frame();
        ++frames;
    }
    ASSERT_LT(frames, 10);
    // Fourteen drops of 0.1 from 2 (the last to 0.6), eighteen turns of -3 degrees before the
    // rotation's y passes -0.9.
    engine->Frames(30);
    EXPECT_NEAR(Pos("Falling").y, 0.6f, 1e-4f);
    // Eighteen turns of -3 degrees make -54. The rotation's y is minus the cosine of half the
    // angle turned: after 17 turns it is -0.903, still below -0.9, and after 18 it is -0.891,
    // where the turning stops.
    Quaternion tipped = Quaternion(0, -1, 0, 0) * Quaternion::AngleAxis(-54, Vector3::Right());
    EXPECT_TRUE(test::SameRotation(Object("Falling").transform.Rotation(), tipped, 1e-4f));
    EXPECT_GE(Object("Falling").transform.Rotation().y, -0.9f);
    thud.Sample();
    EXPECT_EQ(thud.Count(), 1);

    // Set off again: nothing more happens.
    Walk("Player", kAway);
    // Leaving and entering again gives the trigger a second chance to fire; the height, the
    // rotation and the sound count must all stay as they were.
    Walk("Player", Pos("Falling"));
    engine->Frames(30);
    EXPECT_NEAR(Pos("Falling").y, 0.6f, 1e-4f);
    EXPECT_TRUE(test::SameRotation(Object("Falling").transform.Rotation(), tipped, 1e-4f));
    EXPECT_EQ(thud.Count(), 1);
}

}  // namespace
}  // namespace dh
