#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/ui/UIRect.h"

namespace dh {
namespace {

// A heads-up display like the floors': a full-screen overlay, the look area over the right side
// (with a button on it),
// the joystick (with its handle) low on the left, a button in the top-right corner, a centred panel.
const char* kHud = R"([
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}], "children": [
    {"name": "Overlay", "components": [{"type": "UIRect", "size": [1920, 1080]}]},
    {"name": "LookArea", "position": [460, 0, 0], "components": [{"type": "UIRect", "size": [1000, 1080]}],
     "children": [{"name": "Pause", "position": [360, 460, 0], "components": [{"type": "UIRect", "size": [200, 90]}]}]},
    {"name": "Controls", "children": [
      {"name": "Joystick", "position": [-700, -300, 0], "components": [{"type": "UIRect", "size": [260, 260]}],
       "children": [{"name": "Handle", "position": [20, 0, 0], "components": [{"type": "UIRect", "size": [110, 110]}]}]}]},
    {"name": "Corner", "position": [820, 460, 0], "components": [{"type": "UIRect", "size": [200, 90]}]},
    {"name": "Panel", "position": [0, 40, 0], "components": [{"type": "UIRect", "size": [760, 760]}]}
  ]}])";

class UiAnchorTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Load(nlohmann::json::parse(kHud));
    }
    void TearDown() override {
        UIRect::SetSafeInsets({});
        EngineFixture::TearDown();
    }
    UIRect::ScreenRect RectOf(const std::string& path, Vector2 screen) { return Get<UIRect>(path).OnScreen(screen); }
};

struct AnchorCase {
    const char* what;
    Vector2 screen;
    UIRect::Insets insets;
    const char* path;
    UIRect::ScreenRect expected;
};

TEST_F(UiAnchorTest, GroupsKeepToTheirEdgesAtEveryAspect) {
    const Vector2 wide{2400, 1080}, tall{1920, 1440};
    const std::vector<AnchorCase> cases = {
        // The reference shape itself: everything where the reference puts it.
        {"16:9 look area", {1920, 1080}, {}, "Canvas/LookArea", {{920, 0}, {1920, 1080}}},
        {"16:9 joystick", {1920, 1080}, {}, "Canvas/Controls/Joystick", {{130, 110}, {390, 370}}},
        // 20:9: the spare 480 pixels go to the sides; the corners' groups keep their distances.
        {"20:9 overlay", wide, {}, "Canvas/Overlay", {{0, 0}, {2400, 1080}}},
        {"20:9 look area to the right edge", wide, {}, "Canvas/LookArea", {{1160, 0}, {2400, 1080}}},
        {"20:9 joystick", wide, {}, "Canvas/Controls/Joystick", {{130, 110}, {390, 370}}},
        {"20:9 handle with its stick", wide, {}, "Canvas/Controls/Joystick/Handle", {{225, 185}, {335, 295}}},
        {"20:9 corner button", wide, {}, "Canvas/Corner", {{2160, 955}, {2360, 1045}}},
        {"20:9 centred panel", wide, {}, "Canvas/Panel", {{820, 200}, {1580, 960}}},
        // A button on the stretched look area keeps to its own corner, not to the area's centre.
        {"20:9 button on the look area", wide, {}, "Canvas/LookArea/Pause", {{2160, 955}, {2360, 1045}}},
        // A notch on the left and a rounded corner at the bottom: the stick keeps clear of both,
        // the look area and the overlay still reach the very edges.
        {"insets joystick", wide, {90, 0, 30, 0}, "Canvas/Controls/Joystick", {{220, 140}, {480, 400}}},
        {"insets look area", wide, {0, 90, 0, 0}, "Canvas/LookArea", {{1160, 0}, {2400, 1080}}},
        {"insets overlay", wide, {90, 90, 30, 30}, "Canvas/Overlay", {{0, 0}, {2400, 1080}}},
        // 4:3: the spare height goes above and below.
        {"4:3 corner button", tall, {}, "Canvas/Corner", {{1680, 1315}, {1880, 1405}}},
        {"4:3 joystick", tall, {}, "Canvas/Controls/Joystick", {{130, 110}, {390, 370}}},
        {"4:3 look area", tall, {}, "Canvas/LookArea", {{920, 0}, {1920, 1440}}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.what);
        UIRect::SetSafeInsets(c.insets);
        UIRect::ScreenRect r = RectOf(c.path, c.screen);
        EXPECT_EQ(r.min, c.expected.min);
        EXPECT_EQ(r.max, c.expected.max);
    }
}

TEST_F(UiAnchorTest, ALookDragOnTheFarRightOfAWideScreenLandsInTheLookArea) {
    // On a 20:9 phone a centred 16:9 box would end at x = 2160; the look area goes on to 2400.
    const Vector2 screen{2400, 1080};
    EXPECT_TRUE(RectOf("Canvas/LookArea", screen).Contains({2390, 540}));
    EXPECT_FALSE(RectOf("Canvas/LookArea", screen).Contains({1100, 540}));
    // Reference pixels map back through the same anchoring: the joystick's centre is its origin.
    const UIRect& stick = Get<UIRect>("Canvas/Controls/Joystick");
    Vector2 local = stick.ScreenToLocal(RectOf("Canvas/Controls/Joystick", screen).Center(), screen);
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    EXPECT_EQ(UIRect::CentreOnScreen(Object("Canvas/Controls/Joystick/Handle"), screen), Vector2(280, 240));
}

}  // namespace
}  // namespace dh
