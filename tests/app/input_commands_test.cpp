/*
 * Drives the console's input commands against a small JSON scene and checks what the game side
 * then sees. The touch, axis, joystick and drag commands feed the engine's Input and UI, so their
 * effects are read only after frames have passed, while pos and rot print a pose at once. A probe
 * component on the drag panel turns pointer events into text lines, which the drag test reads back
 * through Events(). A command that succeeds without output gives an empty list from Run, and a bad
 * one gives a single error line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/OnScreenJoystick.h"
#include "tests/app/ConsoleLines.h"

namespace dh {
namespace {

using test::Events;
using test::Record;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Down and up report the absolute position, while drag reports only the step since the last event,
// so one list shows the start, each move and the end.
class TestDragProbe : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& e) override { Log("down", e.pointerId, e.position); }
    void OnDrag(const PointerEventData& e) override { Log("drag", e.pointerId, e.delta); }
    void OnPointerUp(const PointerEventData& e) override { Log("up", e.pointerId, e.position); }

private:
    // Default stream formatting drops trailing zeros, so a whole value such as 1160 prints without
    // decimals; the expected strings in the drag test rely on that.
    static void Log(const char* kind, int id, Vector2 v) {
        std::ostringstream s;
        s << kind << ' ' << id << " (" << v.x << ", " << v.y << ')';
        Record(s.str());
    }
};
// The name must match the "type" string that the scene below gives Drag Panel.
const ComponentType<TestDragProbe> testDragProbeType{"TestDragProbe"};

// The stick's centre is at (360, 240) on the default screen, its half size 100 pixels; the
// panel's centre is at (1160, 540).
const char* kControlsScene = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "position": [-600, -300, 0],
     "components": [{"type": "UIRect", "size": [200, 200]}, {"type": "OnScreenJoystick"}],
     "children": [{"name": "Handle"}]},
    {"name": "Drag Panel", "position": [200, 0, 0],
     "components": [{"type": "UIRect", "size": [300, 300]}, {"type": "TestDragProbe"}]}]},
  {"name": "Mover", "position": [1, -2.5, 0.00001], "euler": [0, 90, 0], "children": [
    {"name": "Arm", "position": [0, 0, 2]}]}
])";

class InputCommandsTest : public test::ConsoleFixture<test::InputFixture> {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        // A typo in the scene text makes parse throw here, so every test in the fixture would fail
        // in set-up.
        Load(nlohmann::json::parse(kControlsScene));
        OpenConsole();
    }
    OnScreenJoystick& Stick() { return Get<OnScreenJoystick>("Canvas/Stick"); }
};

TEST_F(InputCommandsTest, TouchAndAxisFeedTheNextFrame) {
    EXPECT_THAT(Run({"touch down 3 100 200.5", "axis Horizontal -4", "frames 1"}), ::testing::IsEmpty());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200.5f));
    // The command asked for -4 but the axis reads -1: values are limited to the range of a real
    // axis.
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    Run({"touch move 3 110 200.5", "frames 1"});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // A lifted finger is still listed for one frame with the phase Ended, so it takes a second
    // frame for the count to reach 0.
    Run({"touch up 3 110 200.5", "frames 2"});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputCommandsTest, JoystickHoldsAFingerOnTheStickUntilCentred) {
    // Full tilt puts the finger on the background's edge; it still went down at the centre.
    Run({"joystick 1 0", "frames 1"});
    EXPECT_FLOAT_EQ(Stick().Horizontal(), 1);
    // Half tilt down moves the finger from (460, 240) to (360, 190), and (190 - 240) / 100 gives
    // the -0.5 read below.
    Run({"joystick 0 -0.5", "frames 1"});
    EXPECT_FLOAT_EQ(Stick().Horizontal(), 0);
    EXPECT_FLOAT_EQ(Stick().Vertical(), -0.5f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Zero tilt lifts the finger instead of holding it at the centre, hence Ended and not Moved.
    Run({"joystick 0 0", "frames 1"});
    EXPECT_EQ(Stick().Direction(), Vector2(0, 0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The first frame lets the ended touch go, so the next tilt begins a new press, again with
    // finger 9.
    Run({"frames 1", "joystick -0.25 0.25", "frames 1"});
    EXPECT_FLOAT_EQ(Stick().Horizontal(), -0.25f);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 9);
}

TEST_F(InputCommandsTest, DragMovesAFingerFromTheElementsCentreOverTheFrames) {
    long before = engine->time.frameCount;
    // The path holds a space and no quotes, so the numbers must be taken from the end of the line.
    // Over 3 steps, (30, -60) becomes (10, -20) a step, and the finger lifts at (1160 + 30, 540 -
    // 60). The command takes one frame more than its steps.
    EXPECT_THAT(Run({"drag Canvas/Drag Panel 30 -60 3"}), ::testing::IsEmpty());
    EXPECT_EQ(engine->time.frameCount - before, 4);
    EXPECT_THAT(Events(), ElementsAre("down 8 (1160, 540)", "drag 8 (10, -20)", "drag 8 (10, -20)", "drag 8 (10, -20)",
                                      "up 8 (1190, 480)"));
}

TEST_F(InputCommandsTest, PosAndRotPrintTheWorldPoseWithFourDecimals) {
    // Mover's 90 degree turn about y swings Arm's local (0, 0, 2) onto x, giving 1 + 2 = 3, and
    // the quaternion holds sin and cos of 45 degrees, 0.7071. Mover's z of 0.00001 rounds to
    // 0.0000.
    EXPECT_THAT(Run({"pos Mover", "pos Mover/Arm", "rot \"Mover/Arm\""}),
                ElementsAre("Mover position=(1.0000, -2.5000, 0.0000)", "Mover/Arm position=(3.0000, -2.5000, 0.0000)",
                            "Mover/Arm rotation=(0.0000, 0.7071, 0.0000, 0.7071)"));
}

TEST_F(InputCommandsTest, BadArgumentsPrintOneErrorLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"touch press 1 2 3", "down, move or up"},
        {"touch down one 2 3", "whole number"},
        {"touch down 1 2", "usage: touch"},
        {"axis Horizontal", "usage: axis"},
        {"axis Horizontal fast", "must be a number"},
        {"joystick 1.5 0", "[-1, 1]"},
        {"drag Nowhere 1 1 1", "no object at path \"Nowhere\""},
        {"drag Mover 1 1 1", "has no UIRect"},
        {"drag Canvas/Drag Panel 1 1 0", "at least one frame"},
        {"drag 1 1", "usage: drag"},
        {"pos", "needs an object path"},
        {"rot Nowhere", "no object at path"},
    };
    for (const auto& [command, message] : cases) {
        SCOPED_TRACE(command);
        auto lines = Run({command});
        // This has to be an ASSERT: with no output, lines[0] below would read past the end of the
        // vector.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], StartsWith("error: "));
        EXPECT_THAT(lines[0], HasSubstr(message));
    }
    // The tilt used here is within range, so the error can only come from the stick being switched
    // off.
    Object("Canvas/Stick").SetActive(false);
    EXPECT_THAT(Run({"joystick 1 1"}), ElementsAre(HasSubstr("no active OnScreenJoystick")));
}

}  // namespace
}  // namespace dh
