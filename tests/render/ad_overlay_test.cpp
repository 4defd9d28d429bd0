#include "WindowFixture.h"
#include "Scripts/GameScripts/Menu/MenuScr.h"
#include "Scripts/GameScripts/Menu/PauseScr.h"
#include "Scripts/GameScripts/Objects/PianoScr.h"
#include "engine/ads/AdLayout.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ui/UIRect.h"
#include "engine/input/PointerDispatch.h"

namespace dh::test {
namespace {

// The offline service on screen in the window: what the player sees of it and what a tap does.
class AdsOnScreen : public WindowFixture {
protected:
    LocalAdService& Ads() { return dynamic_cast<LocalAdService&>(engine().System<AdSystem>()->Service()); }
    Vector2 Drawable() { return game->GetPlatform().DrawableSize(); }
    AdLayout Layout() { return AdLayout::Of(Ads(), Drawable()); }
    // A click at a screen point (origin lower-left), as the window system delivers it.
    void Click(Vector2 at) {
        Vector2 drawable = Drawable(), window = game->GetPlatform().WindowSize();
        int x = static_cast<int>(at.x * window.x / drawable.x), y = static_cast<int>((drawable.y - at.y) * window.y / drawable.y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e = SDL_Event{};
            e.type = type;
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            SDL_PushEvent(&e);
            Steps(1);
        }
        Steps(1);
    }
    // A point of the element that no other element covers (in a small window the pause button
    // may overlap some).
    Vector2 PointOn(GameObject& target) {
        UIRect::ScreenRect r = target.GetComponent<UIRect>()->OnScreen(Drawable());
        for (float fx : {0.5f, 0.8f, 0.2f, 0.95f})
            for (float fy : {0.5f, 0.8f, 0.2f}) {
                Vector2 at = r.min + Vector2(r.Size().x * fx, r.Size().y * fy);
                if (PointerDispatcher::HitTest(engine().CurrentScene(), at, Drawable()) == &target) return at;
            }
        ADD_FAILURE() << target.Path() << " is covered";
        return r.Center();
    }
    // The mean brightness of a rectangle of the screen.
    double Luma(const AdLayout::Rect& r) {
        Vector2 d = Drawable();
        return MeanLuma(Picture(), r.min.x / d.x, 1 - r.max.y / d.y, r.max.x / d.x, 1 - r.min.y / d.y);
    }
    static AdLayout::Rect Middle(const AdLayout::Rect& r) {
        Vector2 q = r.Size() * 0.25f;
        return {r.min + q, r.max - q};
    }
};

TEST_F(AdsOnScreen, TheFloorsInterstitialShowsAndClosesWithATapAndASkipPlaysAVisibleCountdownThatSolves) {
    // The service's waits, shortened; the order of things is the same.
    Ads().timings = LocalAdTimings{.precacheDelay = 0.1, .fullDelay = 0.1, .closeDelay = 0.3, .videoLength = 1.0};
    ASSERT_TRUE(engine().LoadNow(0)) << engine().LastLoadError();
    Steps(20);  // in the menu the service loads its interstitial and its video
    engine().CurrentScene().FindFirst<MenuScr>()->NormalDifficulty();
    Steps(3);
    ASSERT_EQ(engine().CurrentScene().buildIndex, 1);
    ASSERT_EQ(Ads().OnScreen(), AdScreen::Interstitial);
    const AdLayout card = Layout();
    EXPECT_GT(Luma(Middle(card.card)), 120) << "the card over the dark floor";
    EXPECT_FALSE(card.close) << "the close control waits";

    // Taps under the card do not reach the game: the pause button stays where it is.
    Click(PointOn(*engine().CurrentScene().FindFirst<PauseScr>()->pauseButt));
    EXPECT_EQ(engine().time.timeScale, 1);
    EXPECT_EQ(Ads().OnScreen(), AdScreen::Interstitial);

    Steps(20);
    ASSERT_TRUE(Layout().close);
    const AdLayout::Rect close = *Layout().close;
    EXPECT_GT(Luma(Middle(close)), 20) << "the close control is drawn";
    Click(close.Center());
    EXPECT_EQ(Ads().OnScreen(), AdScreen::None);
    EXPECT_LT(Luma(Middle(card.card)), 60) << "the floor again";

    // The piano's Skip button asks for the rewarded video; it counts down on screen and its end
    // solves the riddle.
    auto& piano = *engine().CurrentScene().FindFirst<PianoScr>();
    piano.PianoOn();
    Steps(2);
    ASSERT_FALSE(piano.note2->activeSelf());
    Click(PointOn(*piano.endPianoButt));
    ASSERT_EQ(Ads().OnScreen(), AdScreen::RewardedVideo) << Ads().Status();
    const AdLayout video = Layout();
    ASSERT_TRUE(video.close) << "a video can be left at any time";
    Image8 first = Picture();
    double early = Luma(Middle(video.card));
    Steps(30);
    Image8 later = Picture();
    EXPECT_NE(first.rgba, later.rgba) << "the countdown moves";
    EXPECT_GT(early, 25) << "the video's card is drawn";
    EXPECT_GT(Layout().videoProgress, video.videoProgress);
    Steps(40);
    EXPECT_EQ(Ads().OnScreen(), AdScreen::None);
    Steps(2);
    EXPECT_TRUE(piano.note2->activeSelf()) << "the piano is solved";
}

// A key held when a full-screen advertisement comes up walks nobody under it, and walks again
// once it has been closed.
TEST_F(AdsOnScreen, WhatTheGameHeldIsLetGoUnderAFullScreenAdvertisement) {
    Ads().timings = LocalAdTimings{.precacheDelay = 0.1, .fullDelay = 0.1, .closeDelay = 0.2};
    Ads().Initialize(engine().Setting("/AppKey"), Mask(AdFormat::Interstitial));
    LoadDocument(DevScene("corridor.json"));
    Steps(20);
    Transform& player = Object("Player").transform;
    const Vector3 start = player.Position();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    key.key.state = SDL_PRESSED;
    SDL_PushEvent(&key);
    Steps(30);
    ASSERT_GT(Vector3::Distance(player.Position(), start), 0.2f) << "walking until it comes up";
    ASSERT_TRUE(Ads().Show(ShowStyle::Interstitial, "default"));
    Steps(2);
    const Vector3 held = player.Position();
    Steps(20);
    EXPECT_LT(Vector3::Distance(player.Position(), held), 1e-3f) << "nobody walks under the card";
    ASSERT_TRUE(Layout().close);
    Click(Layout().close->Center());
    ASSERT_EQ(Ads().OnScreen(), AdScreen::None);
    Steps(20);
    EXPECT_GT(Vector3::Distance(player.Position(), held), 0.3f) << "the key still held walks again";
}

}  // namespace
}  // namespace dh::test
