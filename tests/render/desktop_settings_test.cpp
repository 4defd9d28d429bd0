/*
 * Checks that the render quality and the window's size and mode last in the engine's preferences,
 * and that the quality levels are ordered and bounded. The fixture's tests start an engine and
 * wrap it in a DesktopSettings; where lasting matters, they start a second engine and wrap that
 * one anew. The quality slider is only reached once LoadMenu has loaded the menu scene into the
 * current engine. The last two tests need no engine and call RenderQuality's static functions
 * directly.
 */
#include <gtest/gtest.h>

#include "app/desktop/DesktopSettings.h"
#include "engine/EngineFixture.h"
#include "engine/ui/Widgets.h"

namespace dh::test {
namespace {

class DesktopSettingsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The menu's sprites come from the shared assets.
        CopyGameAssets();
    }
    // A failed ASSERT returns from this helper only, not from the test that called it.
    void LoadMenu() {
        ASSERT_TRUE(engine->LoadFileNow(std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/menuScene.json"))
            << engine->LastLoadError();
    }
    // Looked up afresh on each call, because a restart and a second LoadMenu replace the scene; a
    // reference kept from the first one must not be used after that.
    Slider& QualitySlider() { return Get<Slider>("Canvas/SettingsMenu/QualitySlider"); }
};

TEST_F(DesktopSettingsTest, TheQualitySliderShowsTheStoredLevelAndStoresItsChanges) {
    StartEngine();
    DesktopSettings settings(*engine);
    // This has to come before StoreQuality: with nothing stored, the level falls back to the
    // default for 1280 x 720, which the table in the last test gives as 2.
    EXPECT_EQ(settings.QualityLevel(), RenderQuality::DefaultLevelFor(1280, 720)) << "nothing stored yet";
    settings.StoreQuality(1);
    LoadMenu();
    EXPECT_FALSE(settings.FollowQualitySlider()) << "the first look only shows the stored level";
    EXPECT_FLOAT_EQ(QualitySlider().value, 1);

    Text& info = Get<Text>("Canvas/SettingsMenu/QualitySlider/Info");
    EXPECT_EQ(info.text, RenderQuality::Describe(1)) << "the panel says what the level changes";
    QualitySlider().SetValue(5);
    EXPECT_TRUE(settings.FollowQualitySlider());
    EXPECT_EQ(info.text, RenderQuality::Describe(5));
    EXPECT_FALSE(settings.FollowQualitySlider()) << "no change, nothing to do";
    // The level outlives the program: a new engine over the same data folder reads it back.
    StartEngine();
    DesktopSettings again(*engine);
    EXPECT_EQ(again.QualityLevel(), 5);
    LoadMenu();
    // The new object's first look copies the stored 5 into the freshly loaded slider, so the
    // result is not checked here, only the slider.
    again.FollowQualitySlider();
    EXPECT_FLOAT_EQ(QualitySlider().value, 5);
}

TEST_F(DesktopSettingsTest, TheFirstStartChoosesTheQualityFromTheScreenAndLaterStartsKeepIt) {
    StartEngine();
    DesktopSettings settings(*engine);
    settings.ChooseFirstQuality({2400, 1080});
    EXPECT_EQ(settings.QualityLevel(), RenderQuality::DefaultLevelFor(2400, 1080));
    settings.ChooseFirstQuality({1280, 720});
    EXPECT_EQ(settings.QualityLevel(), RenderQuality::DefaultLevelFor(2400, 1080)) << "only the first start chooses";
    StartEngine();
    DesktopSettings again(*engine);
    again.ChooseFirstQuality({1280, 720});
    EXPECT_EQ(again.QualityLevel(), RenderQuality::DefaultLevelFor(2400, 1080)) << "the choice is stored";
}

TEST_F(DesktopSettingsTest, WindowSizeAndFullscreenAreKeptWithinSaneBounds) {
    StartEngine();
    DesktopSettings settings(*engine);
    EXPECT_EQ(settings.Window().width, 1280);
    EXPECT_FALSE(settings.Window().fullscreen);
    settings.StoreWindow({1600, 900}, false);
    settings.StoreWindow({3840, 2160}, true);  // the screen's size while fullscreen is not the window's
    WindowSettings w = settings.Window();
    EXPECT_EQ(w.width, 1600);
    EXPECT_EQ(w.height, 900);
    EXPECT_TRUE(w.fullscreen);
    // Writing the key directly goes round StoreWindow, so the lower bound is tested on reading:
    // the stored 5 comes back as 320.
    engine->Prefs().SetInt(DesktopSettings::kWidthKey, 5);
    EXPECT_EQ(settings.Window().width, 320);
}

TEST(RenderQualityLevels, ClimbFromAWeakPhoneToADesktop) {
    // Stops one short of the highest level because each pass also reads level + 1. Neighbours may
    // be equal in one measure, as levels 0 and 1 are with no shadow, hence LE and not LT.
    for (int level = RenderQuality::kLowest; level < RenderQuality::kHighest; ++level) {
        RenderQuality q = RenderQuality::Level(level), next = RenderQuality::Level(level + 1);
        EXPECT_LE(q.renderScale, next.renderScale) << level;
        EXPECT_LE(q.maxLights, next.maxLights) << level;
        EXPECT_LE(q.shadowSize, next.shadowSize) << level;
    }
    EXPECT_EQ(RenderQuality::Level(1).shadowSize, 0) << "no shadow below level 2";
    EXPECT_GT(RenderQuality::Level(2).shadowSize, 0) << "the torch's shadow from level 2 up";
    // Levels outside the range are accepted: -3 gives the scale of level 0, and 99 gives full
    // scale.
    EXPECT_FLOAT_EQ(RenderQuality::Level(-3).renderScale, RenderQuality::Level(0).renderScale);
    EXPECT_FLOAT_EQ(RenderQuality::Level(99).renderScale, 1.0f);
    EXPECT_EQ(RenderQuality::Describe(0), "Resolution 50% - no shadow - 2 lamps");
    EXPECT_NE(RenderQuality::Describe(5).find("shadow 2048"), std::string::npos) << RenderQuality::Describe(5);
}

TEST(RenderQualityLevels, TheFirstStartPicksFewerPixelsForBiggerScreens) {
    // In this table the level drops from 2 to 0 somewhere between 2400 x 1080, about 2.6 million
    // pixels, and 3200 x 1440, about 4.6 million. A size of 0 x 0 must still yield a usable level,
    // 2.
    struct Case {
        int width, height, level;
    } cases[] = {{1280, 720, 2}, {1920, 1080, 2}, {2400, 1080, 2}, {3200, 1440, 0}, {7680, 4320, 0}, {0, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(RenderQuality::DefaultLevelFor(c.width, c.height), c.level) << c.width << "x" << c.height;
    EXPECT_LT(RenderQuality::DefaultLevelFor(640, 360), RenderQuality::kHighest - 2)
        << "the top levels are chosen, never given";
}

}  // namespace
}  // namespace dh::test
