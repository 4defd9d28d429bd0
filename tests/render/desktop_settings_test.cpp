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
    void LoadMenu() {
        ASSERT_TRUE(engine->LoadFileNow(std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/menuScene.json"))
            << engine->LastLoadError();
    }
    Slider& QualitySlider() { return Get<Slider>("Canvas/SettingsMenu/QualitySlider"); }
};

TEST_F(DesktopSettingsTest, TheQualitySliderShowsTheStoredLevelAndStoresItsChanges) {
    StartEngine();
    DesktopSettings settings(*engine);
    EXPECT_EQ(settings.QualityLevel(), RenderQuality::DefaultLevelFor(1280, 720)) << "nothing stored yet";
    settings.StoreQuality(1);
    LoadMenu();
    EXPECT_FALSE(settings.FollowQualitySlider()) << "the first look only shows the stored level";
    EXPECT_FLOAT_EQ(QualitySlider().value, 1);

    QualitySlider().SetValue(5);
    EXPECT_TRUE(settings.FollowQualitySlider());
    EXPECT_FALSE(settings.FollowQualitySlider()) << "no change, nothing to do";
    // The level outlives the program: a new engine over the same data folder reads it back.
    StartEngine();
    DesktopSettings again(*engine);
    EXPECT_EQ(again.QualityLevel(), 5);
    LoadMenu();
    again.FollowQualitySlider();
    EXPECT_FLOAT_EQ(QualitySlider().value, 5);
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
    engine->Prefs().SetInt(DesktopSettings::kWidthKey, 5);
    EXPECT_EQ(settings.Window().width, 320);
}

TEST(RenderQualityLevels, ClimbFromLowToHigh) {
    for (int level = RenderQuality::kLowest; level < RenderQuality::kHighest; ++level) {
        EXPECT_LE(RenderQuality::Level(level).renderScale, RenderQuality::Level(level + 1).renderScale);
        EXPECT_LE(RenderQuality::Level(level).maxLights, RenderQuality::Level(level + 1).maxLights);
    }
    EXPECT_FLOAT_EQ(RenderQuality::Level(-3).renderScale, RenderQuality::Level(0).renderScale);
    EXPECT_FLOAT_EQ(RenderQuality::Level(99).renderScale, 1.0f);
}

}  // namespace
}  // namespace dh::test
