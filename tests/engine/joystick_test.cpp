#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/OnScreenJoystick.h"

namespace dh {
namespace {

// A 200 x 200 stick whose handle travels half a background half size: on the default screen
// its centre is at (360, 240) and its half size is 100 pixels.
const char* kStickScene = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "position": [-600, -300, 0],
     "components": [{"type": "UIRect", "size": [200, 200]},
                    {"type": "OnScreenJoystick", "handleRange": 0.5, "deadZone": 0.2}],
     "children": [{"name": "Handle", "components": [{"type": "UIRect", "size": [80, 80]}]}]}]}
])";

class JoystickTest : public test::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        Load(nlohmann::json::parse(kStickScene));
    }
    OnScreenJoystick& Stick() { return Get<OnScreenJoystick>("Canvas/Stick"); }
    Vector2 Handle() {
        Vector3 p = Object("Canvas/Stick/Handle").transform.localPosition;
        return {p.x, p.y};
    }
    const Vector2 centre{360, 240};
};

struct StickCase {
    const char* name;
    Vector2 offset;  // of the finger from the stick's centre, screen pixels
    Vector2 value;
};

TEST_F(JoystickTest, TheHandleFollowsTheFingerWithinTheBackground) {
    const std::vector<StickCase> cases = {
        {"centre", {0, 0}, {0, 0}},
        {"half way", {50, 0}, {0.5f, 0}},
        {"edge", {0, -100}, {0, -1}},
        {"corner, limited to length 1", {100, 100}, {0.70710677f, 0.70710677f}},
        {"far outside the background", {300, -400}, {0.6f, -0.8f}},
        {"inside the dead zone", {10, 10}, {0, 0}},
        {"just past the dead zone", {0, 21}, {0, 0.21f}},
    };
    // The first position comes with the down, the rest as drags of the same finger.
    InputFeed::FingerDown(1, centre + Vector2(40, 40));
    engine->Frame();
    EXPECT_NEAR(Stick().Horizontal(), 0.4f, 1e-5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputFeed::FingerMove(1, centre + c.offset);
        engine->Frame();
        EXPECT_NEAR(Stick().Horizontal(), c.value.x, 1e-5f);
        EXPECT_NEAR(Stick().Vertical(), c.value.y, 1e-5f);
        EXPECT_NEAR(Handle().x, c.value.x * 50, 1e-3f);
        EXPECT_NEAR(Handle().y, c.value.y * 50, 1e-3f);
    }
    InputFeed::FingerMove(1, centre + Vector2(-100, 0));
    engine->Frame();
    InputFeed::FingerUp(1, centre + Vector2(-100, 0));
    engine->Frame();
    EXPECT_EQ(Stick().Direction(), Vector2(0, 0));
    EXPECT_EQ(Handle(), Vector2(0, 0));
}

TEST_F(JoystickTest, OnASmallerScreenTheHandleStaysInReferencePixels) {
    InputFeed::SetScreenSize({960, 540});  // half scale: centre (180, 120), half size 50
    engine->Frame();
    InputFeed::FingerDown(1, {205, 120});
    engine->Frame();
    EXPECT_NEAR(Stick().Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(Handle().x, 25, 1e-3f);
}

TEST_F(JoystickTest, AFingerThatWentDownElsewhereDoesNotSteerIt) {
    InputFeed::FingerDown(1, {1500, 800});
    engine->Frame();
    InputFeed::FingerMove(1, centre + Vector2(50, 0));
    engine->Frame();
    EXPECT_EQ(Stick().Direction(), Vector2(0, 0));
}

// A riddle hides the controls while a thumb still holds the stick: the player must stop under the
// panel, and the stick must not pick the same thumb up again when the controls come back.
TEST_F(JoystickTest, HidingTheStickReleasesItUntilANewTouch) {
    InputFeed::FingerDown(1, centre + Vector2(50, 0));
    engine->Frame();
    ASSERT_NEAR(Stick().Horizontal(), 0.5f, 1e-5f);

    Object("Canvas").SetActive(false);
    EXPECT_EQ(Stick().Direction(), Vector2(0, 0)) << "still in the frame it was hidden";
    InputFeed::FingerMove(1, centre + Vector2(0, 60));
    engine->Frame();
    Object("Canvas").SetActive(true);
    EXPECT_EQ(Stick().Direction(), Vector2(0, 0));
    EXPECT_EQ(Handle(), Vector2(0, 0));
    InputFeed::FingerMove(1, centre + Vector2(60, 0));
    engine->Frame();
    EXPECT_EQ(Stick().Direction(), Vector2(0, 0)) << "the old thumb no longer steers it";

    InputFeed::FingerUp(1, centre + Vector2(60, 0));
    engine->Frame();
    InputFeed::FingerDown(2, centre + Vector2(0, -50));
    engine->Frame();
    EXPECT_NEAR(Stick().Vertical(), -0.5f, 1e-5f);
}

}  // namespace
}  // namespace dh
