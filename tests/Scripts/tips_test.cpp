#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/UI/TipsScr.h"
#include "engine/core/Services.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

constexpr float kStep = 0.019607844f;  // 5/255
constexpr int kHoldFrames = 180;       // three seconds at 60 frames per second

// One tip whose background and text start clear, as the floors set them.
class TipsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Load(nlohmann::json::parse(R"([{"name": "Tip", "components": [
            {"type": "Image", "color": [1, 1, 1, 0]},
            {"type": "Text", "color": [0, 0, 0, 0]},
            {"type": "TipsScr", "img": "Tip", "txt": "Tip"}]}])"));
        engine->Frame();
    }
    TipsScr& Tip() { return Get<TipsScr>("Tip"); }
    Color& Img() { return Get<Image>("Tip").color; }
    Color& Txt() { return Get<Text>("Tip").color; }
    void Frames(int n) { engine->Frames(n); }
    void ExpectFull() {
        EXPECT_EQ(Img(), Color::White());
        EXPECT_EQ(Txt(), Color::Black());
    }
};

TEST_F(TipsTest, AnOpaqueTipStaysOpaqueUntilItsFirstUnfade) {
    Img() = Color(0.2f, 0.3f, 0.4f, 1);
    Txt() = Color(0.5f, 0.5f, 0.5f, 1);
    Frames(600);
    EXPECT_EQ(Img(), Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(Txt(), Color(0.5f, 0.5f, 0.5f, 1));
    Tip().Unfade();
    ExpectFull();
    EXPECT_TRUE(engine->Errors().empty());
}

TEST_F(TipsTest, TheFirstOfTwoTimersStartsTheFade) {
    Tip().Unfade();
    Frames(120);
    EXPECT_EQ(Img().a, 1);
    Img().a = 0.5f;  // as if it had been fading; the second call shows it fully again
    Tip().Unfade();
    ExpectFull();
    // Three seconds after the first call, not the second, the first timer sets the fade; the
    // frame after that takes the first step.
    Frames(kHoldFrames - 120);
    ExpectFull();
    Frames(1);
    EXPECT_EQ(Img().a, 1 - kStep);
    EXPECT_EQ(Txt().a, 1 - kStep);
    // The second timer ending later changes nothing: the fade goes on.
    Frames(120);
    EXPECT_LT(Img().a, 0);
}

TEST_F(TipsTest, APausedTipStaysFullUntilThreeSecondsOfPlayHavePassed) {
    Time::SetTimeScale(0);
    Tip().Unfade();
    Frames(600);
    ExpectFull();
    Time::SetTimeScale(1);
    Frames(kHoldFrames);
    ExpectFull();
    Frames(1);
    EXPECT_EQ(Img().a, 1 - kStep);
}

TEST_F(TipsTest, TheFadeTakes51FramesToClearThenFallsBelowZero) {
    Tip().Unfade();
    Frames(kHoldFrames);
    ExpectFull();
    Frames(51);
    // A hair above zero in single precision, so the exact-zero test lets the next step through.
    EXPECT_GT(Img().a, 0);
    EXPECT_LT(Img().a, 1e-6f);
    EXPECT_EQ(Txt().a, Img().a);
    Frames(1);
    EXPECT_LT(Img().a, 0);
    EXPECT_LT(Txt().a, 0);
    // The fade counts frames, not game time: it goes on while the game is paused.
    float before = Img().a;
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_FLOAT_EQ(Img().a, before - 10 * kStep);
    // Only alpha fades.
    EXPECT_EQ(Img().r, 1);
    EXPECT_EQ(Img().g, 1);
    EXPECT_EQ(Img().b, 1);
    EXPECT_EQ(Txt().r, 0);
    EXPECT_EQ(Txt().g, 0);
    EXPECT_EQ(Txt().b, 0);
}

TEST_F(TipsTest, AnAlphaOfExactlyZeroIsLeftAlone) {
    // A text whose alpha the scene set to exactly zero does not drift below it with the image.
    Tip().Unfade();
    Frames(kHoldFrames);
    Txt().a = 0;
    Frames(5);
    EXPECT_EQ(Txt().a, 0);
    EXPECT_FLOAT_EQ(Img().a, 1 - 5 * kStep);
}

}  // namespace
}  // namespace dh
