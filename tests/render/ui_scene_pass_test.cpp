/*
 * Checks that the pass which collects a scene's UI into a batch gives the same result whether or
 * not it has seen earlier frames. The fixture keeps one pass for the whole test; after each change
 * its batch is compared with that of a brand-new pass over the same scene and screen. The steps of
 * a test build on each other, because the kept pass must have seen the state before a change for
 * the comparison to mean anything. A second test counts the items drawn as an element joins a
 * canvas and as that canvas is switched off.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/render/Font.h"
#include "app/render/UiBatch.h"
#include "app/render/UiScenePass.h"
#include "engine/EngineFixture.h"
#include "engine/ui/Widgets.h"

namespace dh::test {
namespace {

// A text of a type of the game's own: the pass reads it as the Text it is.
class Caption : public Text {};

// Exact equality is meant: both passes work from the same input, so even a tiny difference counts.
bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Vertices and item counts are compared first, which also lets the loop index both item lists with
// one i. A new field in UiShapeStyle or Item has to be added here, or differences in it go
// unnoticed.
bool SameBatch(const UiBatch& a, const UiBatch& b) {
    if (a.Vertices() != b.Vertices() || a.Items().size() != b.Items().size()) return false;
    for (std::size_t i = 0; i < a.Items().size(); ++i) {
        const UiBatch::Item &x = a.Items()[i], &y = b.Items()[i];
        const UiShapeStyle &s = x.style, &t = y.style;
        if (x.first != y.first || x.count != y.count || x.text != y.text || !SameColor(x.color, y.color) ||
            x.size.x != y.size.x || x.size.y != y.size.y || s.shape != t.shape || s.radius != t.radius ||
            s.border != t.border || s.thickness != t.thickness || !SameColor(s.borderColor, t.borderColor) ||
            s.angle != t.angle)
            return false;
    }
    return true;
}

class UiScenePassTest : public EngineFixture {
protected:
    // A failed ASSERT in SetUp keeps gtest from running the test body, so no test collects with an
    // unloaded font.
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(font.Load(Font::kDefaultPath, error)) << error;
    }
    // What the pass that has seen the earlier frames collects, and what a pass that has not does.
    void ExpectSameAsAFreshPass(const char* what) {
        // Both passes collect with no frame run in between, so the only difference is what the
        // kept pass remembers.
        UiBatch kept, fresh;
        pass.Collect(engine->CurrentScene(), screen, &font, true, kept);
        UiScenePass first;
        first.Collect(engine->CurrentScene(), screen, &font, true, fresh);
        EXPECT_TRUE(SameBatch(kept, fresh)) << what;
        // Two empty batches would count as the same, so something must have been drawn.
        EXPECT_FALSE(kept.Empty()) << what;
    }
    // Counts into a new batch each time, but through the kept pass, so these calls add to what it
    // has seen.
    int ItemsDrawn() {
        UiBatch batch;
        pass.Collect(engine->CurrentScene(), screen, &font, true, batch);
        return static_cast<int>(batch.Items().size());
    }

    Font font;
    // gtest makes a new fixture object for each test, so this pass remembers nothing from another
    // test.
    UiScenePass pass;
    Vector2 screen{1920, 1080};  // the reference size: whole pixels, so a move changes nothing but the place
};

TEST_F(UiScenePassTest, TextsLaidOutInEarlierFramesFollowEveryChange) {
    Load({{{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Note"},
              {"position", {-200, 100, 0}},
              {"components", {{{"type", "UIRect"}, {"size", {500, 300}}},
                              {{"type", "Text"}, {"text", "Dear Anna, the cellar door sticks in the damp"}}}}},
             {{"name", "Label"}, {"components", {{{"type", "Text"}, {"text", "Press"}, {"fontSize", 40}}}}}}}}});
    Text& note = Get<Text>("Canvas/Note");
    ExpectSameAsAFreshPass("first frame");
    // Nothing has changed since the last call, so anything kept from the first frame may be used
    // again as it is.
    ExpectSameAsAFreshPass("unchanged");
    // From here on each step changes a single thing, so a failure's message names the change the
    // kept pass missed.
    note.text = "Dear Anna, the cellar door sticks";
    ExpectSameAsAFreshPass("new words");
    note.fontSize = 20;
    ExpectSameAsAFreshPass("a smaller size");
    note.alignment = TextAlignment::Left;
    ExpectSameAsAFreshPass("flush left");
    Get<UIRect>("Canvas/Note").size = {300, 300};
    ExpectSameAsAFreshPass("a narrower box");
    Object("Canvas/Note").transform.localPosition = {0, -50, 0};
    ExpectSameAsAFreshPass("moved");
    screen = {2400, 1080};  // a phone's
    ExpectSameAsAFreshPass("another screen");

    // A text destroyed and another made, maybe where it was: laid out from what it reads.
    engine->CurrentScene().Destroy(Object("Canvas/Label"));
    engine->Frame();
    // If this text lands at the old one's address, a pass that knew texts by address alone would
    // still show "Press".
    GameObject& label = engine->CurrentScene().CreateObject("Label2", &Object("Canvas"));
    label.AddComponent<Caption>().text = "Open";
    ExpectSameAsAFreshPass("a new text of a type of the game's own");
}

TEST_F(UiScenePassTest, AnElementMovedOntoALaterCanvasIsDrawnOnIt) {
    Load({{{"name", "Panel"},
           {"components", {{{"type", "UIRect"}, {"size", {400, 200}}}, {{"type", "Image"}}}},
           {"children", {{{"name", "Title"}, {"components", {{{"type", "Text"}, {"text", "Notes"}}}}}}}},
          {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}}});
    EXPECT_EQ(ItemsDrawn(), 0) << "off any canvas";
    Object("Panel").transform.SetParent(&Object("Canvas").transform, false);
    // The image is one item and the title another: a text counts once, not once per letter.
    EXPECT_EQ(ItemsDrawn(), 2) << "the panel and its title, though the canvas comes after them";
    ExpectSameAsAFreshPass("on the later canvas");
    Get<Canvas>("Canvas").enabled = false;
    EXPECT_EQ(ItemsDrawn(), 0) << "a disabled canvas draws nothing";
    // Switched on again first, so that the next count of 0 comes from the hidden object alone.
    Get<Canvas>("Canvas").enabled = true;
    Object("Canvas").SetActive(false);
    EXPECT_EQ(ItemsDrawn(), 0) << "nor does a hidden one";
}

}  // namespace
}  // namespace dh::test
