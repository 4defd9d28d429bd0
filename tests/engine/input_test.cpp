/*
 * Feeds raw finger, mouse, axis and screen events through InputFeed, runs engine frames, and
 * checks what game code then sees. Events wait in the feed until a frame turns them into the state
 * that Input reports, so a test feeds first, calls Frame() and only then looks. The same frame
 * delivers pointer events to UI elements, which TestPointerProbe writes into the Events() list.
 * The last test checks the screen rectangles of scaled elements without feeding any input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/UIRect.h"

namespace dh {
namespace {

using test::Events;
using test::Record;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the pointer events it gets as "Name kind id (x, y)".
class TestPointerProbe : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    // Set from the scene JSON through the Field entry below, so a single object in a scene can be
    // made to fail.
    bool failOnDown = false;
    void OnPointerDown(const PointerEventData& e) override {
        // Logged before the throw, so the list shows that the event arrived even when the handler
        // fails.
        Log("down", e, e.position);
        if (failOnDown) throw std::runtime_error("down failed");
    }
    // The pair logged for a drag is the movement, not the position as for down and up.
    void OnDrag(const PointerEventData& e) override { Log("drag", e, e.delta); }
    void OnPointerUp(const PointerEventData& e) override { Log("up", e, e.position); }
    void Clicked() { Record(gameObject->name + " clicked"); }

private:
    void Log(const char* kind, const PointerEventData& e, Vector2 v) {
        std::ostringstream s;
        s << gameObject->name << ' ' << kind << ' ' << e.pointerId << " (" << v.x << ", " << v.y << ')';
        Record(s.str());
    }
};
const ComponentType<TestPointerProbe> testPointerProbeType{
    "TestPointerProbe", {Field("failOnDown", &TestPointerProbe::failOnDown)},
    {Operation("Clicked", &TestPointerProbe::Clicked)}};

// Gives one line per frame, such as "7:Moved(1,0)+1,0 2:Began(9,9)". The movement after the plus
// sign is added only for Moved and Ended.
std::string Describe(const std::vector<Touch>& touches) {
    // Indexed by the numeric value of TouchPhase, so the order here must match the enum.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::ostringstream s;
    for (const Touch& t : touches) {
        // Nothing has been written before the first touch, so the space goes only between touches.
        if (s.tellp() > 0) s << ' ';
        s << t.fingerId << ':' << names[static_cast<int>(t.phase)] << '(' << t.position.x << ',' << t.position.y << ')';
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended)
            s << '+' << t.deltaPosition.x << ',' << t.deltaPosition.y;
    }
    return s.str();
}

class InputTest : public test::InputFixture {};

// feed runs just before a frame, and touches is the Describe() text expected right after it.
struct FrameStep {
    std::function<void()> feed;
    std::string touches;
};
struct TouchCase {
    const char* name;
    std::vector<FrameStep> frames;
};

TEST_F(InputTest, TouchPhasesFollowTheFingersFrameByFrame) {
    using F = InputFeed;
    // Several moves in one frame merge: from (10,10) over (12,11) to (15,12) is one Moved with
    // 5,2, and a move to the same spot counts as Stationary. A finger shows one phase per frame,
    // so an up that arrives with its down waits for the next frame, and a new down waits until
    // Ended has been seen.
    const std::vector<TouchCase> cases = {
        {"a drag",
         {{[] { F::FingerDown(1, {10, 10}); }, "1:Began(10,10)"},
          {[] {}, "1:Stationary(10,10)"},
          {[] { F::FingerMove(1, {12, 11}); F::FingerMove(1, {15, 12}); }, "1:Moved(15,12)+5,2"},
          {[] { F::FingerMove(1, {15, 12}); }, "1:Stationary(15,12)"},
          {[] { F::FingerUp(1, {16, 12}); }, "1:Ended(16,12)+1,0"},
          {[] {}, ""}}},
        {"a tap within one frame ends in the next",
         {{[] { F::FingerDown(3, {5, 5}); F::FingerUp(3, {5, 5}); }, "3:Began(5,5)"},
          {[] {}, "3:Ended(5,5)+0,0"},
          {[] {}, ""}}},
        {"lifted and put down again in one frame begins again after it ended",
         {{[] { F::FingerDown(1, {1, 1}); }, "1:Began(1,1)"},
          {[] { F::FingerUp(1, {1, 1}); F::FingerDown(1, {8, 8}); }, "1:Ended(1,1)+0,0"},
          {[] {}, "1:Began(8,8)"}}},
        {"fingers keep the order they went down in",
         {{[] { F::FingerDown(7, {0, 0}); }, "7:Began(0,0)"},
          {[] { F::FingerDown(2, {9, 9}); F::FingerMove(7, {1, 0}); }, "7:Moved(1,0)+1,0 2:Began(9,9)"},
          {[] { F::FingerUp(7, {1, 0}); }, "7:Ended(1,0)+0,0 2:Stationary(9,9)"},
          {[] { F::FingerDown(7, {4, 4}); }, "2:Stationary(9,9) 7:Began(4,4)"}}},
        {"moves and ups of fingers that are not down are ignored",
         {{[] { F::FingerMove(4, {1, 1}); F::FingerUp(5, {1, 1}); }, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine also drops fingers still held: the third case ends with finger 1 down,
        // while the fourth expects to see only finger 7.
        StartEngine();
        Load(nlohmann::json::array());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            c.frames[i].feed();
            engine->Frame();
            EXPECT_EQ(Describe(Input::touches()), c.frames[i].touches) << "frame " << i;
            EXPECT_EQ(Input::touchCount(), static_cast<int>(Input::touches().size()));
        }
    }
    // The last case leaves no touches, so index 5 lies outside the list.
    EXPECT_THROW(Input::GetTouch(5), std::out_of_range);
}

TEST_F(InputTest, AxesMouseAndScreenSizeTakeEffectAtTheNextFrameAndStay) {
    Load(nlohmann::json::array());
    // Axis values are limited on the way in: 3 is read back as 1, while -0.25 is kept. Until a
    // frame has run, the old axis value and screen size still show.
    InputFeed::SetAxis("Horizontal", 3);
    InputFeed::SetAxis("Vertical", -0.25f);
    InputFeed::SetMouse({40, 50});
    InputFeed::SetMouseButton(1, true);
    InputFeed::SetScreenSize({800, 600});
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::ScreenSize(), Vector2(1920, 1080));
    // The second frame brings no new input, so it shows that axes, buttons and screen size hold
    // until they are changed.
    engine->Frames(2);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_EQ(Input::GetAxis("Vertical"), -0.25f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 50));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::ScreenSize(), Vector2(800, 600));

    // A press and release within one frame still shows the press for a frame.
    InputFeed::SetMouseButton(0, true);
    // The release is held back for one frame, as with a quick tap, so code that polls once per
    // frame does not miss the click.
    InputFeed::SetMouseButton(0, false);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    engine->Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));

    // Unlike the setters, Reset() works at once; no frame runs before the checks below.
    InputFeed::Reset();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::ScreenSize(), Vector2(1920, 1080));
}

// Screen (960, 540) is the canvas centre on the default screen.
const char* kPointerScene = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "UIRect", "size": [400, 400]}, {"type": "TestPointerProbe"}]},
    {"name": "Front", "position": [100, 0, 0],
     "components": [{"type": "UIRect", "size": [100, 100]}, {"type": "TestPointerProbe"}]},
    {"name": "Hidden", "active": false,
     "components": [{"type": "UIRect", "size": [2000, 2000]}, {"type": "TestPointerProbe"}]},
    {"name": "Decor", "components": [{"type": "UIRect", "size": [2000, 2000]}]},
    {"name": "Door", "position": [-500, 0, 0],
     "components": [{"type": "Button", "onClick": [{"target": "Canvas/Back", "component": "TestPointerProbe", "operation": "Clicked"}]}],
     "children": [{"name": "Label", "components": [{"type": "UIRect", "size": [100, 50]}]}]},
    {"name": "Broken", "position": [0, 400, 0],
     "components": [{"type": "UIRect", "size": [50, 50]}, {"type": "TestPointerProbe", "failOnDown": true}]}
  ]}])";

TEST_F(InputTest, TheTopmostHandlerTakesThePointerAndKeepsItUntilRelease) {
    // Around the centre (960, 540), Back covers x 760 to 1160 and Front x 1010 to 1110, so (1060,
    // 540) lies on both and the later sibling wins. Hidden and Decor cover it too, but one is
    // inactive and the other has no handler, so neither takes the pointer.
    Load(nlohmann::json::parse(kPointerScene));
    InputFeed::FingerDown(2, {1060, 540});  // on Front, which lies over Back; Decor handles nothing
    engine->Frame();
    // The drag carries the movement since the last frame: 1500 - 1060 = 440 and 900 - 540 = 360.
    InputFeed::FingerMove(2, {1500, 900});  // far outside Front: still Front's drag
    engine->Frame();
    engine->Frame();  // no movement, no drag
    InputFeed::FingerUp(2, {1500, 900});
    engine->Frame();
    // Pressed on Back only and slid onto Front within the frame: the press decides.
    InputFeed::FingerDown(4, {900, 540});
    // The down is reported at the press point (900, 540), not where the finger is when the frame
    // runs; the slide follows as a drag of 160, 0 to the same element.
    InputFeed::FingerMove(4, {1060, 540});
    engine->Frame();
    EXPECT_THAT(Events(), ElementsAre("Front down 2 (1060, 540)", "Front drag 2 (440, 360)", "Front up 2 (1500, 900)",
                                      "Back down 4 (900, 540)", "Back drag 4 (160, 0)"));

    Events().clear();
    InputFeed::FingerDown(5, {100, 100});  // on nothing that handles pointers
    InputFeed::FingerDown(6, {960, 940});  // a handler that throws: reported, the frame goes on
    engine->Frame();
    EXPECT_THAT(Events(), ElementsAre("Broken down 6 (960, 940)"));
    EXPECT_EQ(test::CountLogLines(*engine, "down failed"), 1);
    // A press that found no handler captures nothing.
    EXPECT_EQ(engine->System<InputSystem>()->Pointers().CaptureOf(5), nullptr);
}

TEST_F(InputTest, TheMouseIsPointerMinusOne) {
    Load(nlohmann::json::parse(kPointerScene));
    // Position and button are fed before the same frame, so the press lands on Front at the new
    // position and the jump there is not reported as a drag.
    InputFeed::SetMouse({1060, 540});
    InputFeed::SetMouseButton(0, true);
    engine->Frame();
    InputFeed::SetMouse({1070, 530});
    engine->Frame();
    // No new position comes with the release, so the up reports the last one, (1070, 530).
    InputFeed::SetMouseButton(0, false);
    engine->Frame();
    InputFeed::SetMouse({900, 540});  // moving without a button pressed is no drag
    engine->Frame();
    EXPECT_THAT(Events(), ElementsAre("Front down -1 (1060, 540)", "Front drag -1 (10, -10)", "Front up -1 (1070, 530)"));
}

TEST_F(InputTest, AButtonIsPressedByADownAndAnUpOnItThroughItsImage) {
    Load(nlohmann::json::parse(kPointerScene));
    // Door has no rectangle of its own. Its child Label, x 410 to 510 and y 515 to 565, is what
    // gets hit, and the press passes up to the Button on the parent.
    InputFeed::FingerDown(1, {460, 540});  // Door's Label
    engine->Frame();
    // A small slide does not spoil the press, because (470, 550) is still on Label. The event
    // reads "Back clicked" since Door's wiring calls the probe on Back.
    InputFeed::FingerUp(1, {470, 550});
    engine->Frame();
    EXPECT_THAT(Events(), ElementsAre("Back clicked"));

    Events().clear();
    InputFeed::FingerDown(1, {460, 540});
    engine->Frame();
    // x 700 lies between Label, which ends at 510, and Back, which starts at 760, so the finger is
    // lifted over neither.
    InputFeed::FingerMove(1, {700, 540});  // slid off the button before lifting
    engine->Frame();
    InputFeed::FingerUp(1, {700, 540});
    engine->Frame();
    EXPECT_THAT(Events(), IsEmpty());
}

struct ScreenCase {
    Vector2 screen;
    UIRect::ScreenRect expected;
};

TEST_F(InputTest, ElementsScaleWithTheTighterSideOfTheScreen) {
    // The canvas's own position does not move its elements; the parent's does.
    Load(nlohmann::json::parse(R"([
      {"name": "Canvas", "position": [999, 999, 0], "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
       "children": [{"name": "Panel", "position": [100, -50, 0], "children": [
         {"name": "Item", "position": [200, 100, 0], "scale": [2, 1, 1], "components": [{"type": "UIRect", "size": [100, 60]}]}]}]}
    ])"));
    // The offsets of Panel and Item add up to (300, 50), and the x scale of 2 makes Item 200 by
    // 60. On the reference screen its centre is (1260, 590), hence x 1160 to 1360 and y 560 to
    // 620.
    const UIRect& item = Get<UIRect>("Canvas/Panel/Item");
    // The scale is the smaller of width / 1920 and height / 1080. A 960 by 1080 screen gives 0.5,
    // which halves offset and size around the screen centre (480, 540); a 3840 wide one stays at 1
    // and only moves the centre.
    const std::vector<ScreenCase> cases = {
        {{1920, 1080}, {{1160, 560}, {1360, 620}}},
        {{960, 1080}, {{580, 550}, {680, 580}}},    // a tall screen: half the reference width
        {{3840, 1080}, {{2120, 560}, {2320, 620}}},  // a wide screen: the height decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.x);
        UIRect::ScreenRect r = item.OnScreen(c.screen);
        EXPECT_EQ(r.min, c.expected.min);
        EXPECT_EQ(r.max, c.expected.max);
        // Local coordinates are measured from the element's centre in its own unscaled units, so
        // both the canvas scale and the element's scale are divided out. At scale 0.5 the offset
        // (10, 15) becomes (10, 30), because x is also divided by 2.
        Vector2 local = item.ScreenToLocal(r.Center() + Vector2(10, 15), c.screen);
        // Item is 60 units high with a y scale of 1, so its height on screen gives the canvas
        // scale directly.
        float scale = (r.max.y - r.min.y) / 60;
        EXPECT_FLOAT_EQ(local.x, 10 / (2 * scale));
        EXPECT_FLOAT_EQ(local.y, 15 / scale);
    }
}

}  // namespace
}  // namespace dh
