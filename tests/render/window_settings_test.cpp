/*
 * Checks two player-facing behaviours through the game window: raising the gamma preference
 * brightens the drawn picture, and a slider inside a panel answers the mouse. The first test
 * compares the mean luma of two pictures of a lit corridor. The second builds a small canvas in
 * JSON, pushes SDL mouse events and reads slider values after a step.
 */
#include "WindowFixture.h"
#include "engine/platform/PlayerOptions.h"
#include "engine/ui/Widgets.h"

namespace dh::test {
namespace {

class WindowPlayerSettings : public WindowFixture {};

TEST_F(WindowPlayerSettings, TheDisplayGammaLiftsThePictureOfPlay) {
    nlohmann::json scene = DevScene("corridor.json");
    ObjectIn(scene, "Player/Camera")["components"].push_back(
        {{"type", "Light"}, {"lightType", "spot"}, {"intensity", 2}, {"range", 15}, {"spotAngle", 45}});
    LoadDocument(scene);
    Steps(2);
    // The middle of the picture: the lit corridor.
    Image8 plain = Picture();
    // The test runs no step and loads nothing between the two pictures, so the preference must
    // reach the drawing by itself.
    PlayerOptions::Set(engine().Prefs(), PlayerOptions::kGamma, 1.8f);
    Image8 lifted = Picture();
    EXPECT_GT(MeanLuma(lifted, 0.3f, 0.3f, 0.7f, 0.7f), MeanLuma(plain, 0.3f, 0.3f, 0.7f, 0.7f) + 8);

}

// A panel over a slider: its blocker keeps the pointer off what lies beneath, and its own slider
// on top still drags.
TEST_F(WindowPlayerSettings, APanelsSliderDragsAndTheSliderBeneathItDoesNot) {
    auto slider = [](const char* name) {
        return nlohmann::json{{"name", name},
                              {"components",
                               {{{"type", "UIRect"}, {"size", {700, 60}}},
                                {{"type", "Slider"}, {"minValue", 0}, {"maxValue", 1}, {"value", 0.5}}}}};
    };
    nlohmann::json under = slider("Under");
    // Both sliders are 60 high, so 200 units between their centres keeps them from overlapping.
    under["position"] = {0, -200, 0};
    // Order counts: Blocker comes before Over, so Over lies on top of it and can still be hit.
    nlohmann::json panel = {{"name", "Panel"},
                            {"children",
                             {{{"name", "Blocker"},
                               {"components", {{{"type", "UIRect"}, {"size", {1920, 1080}}}, {{"type", "Button"}}}}},
                              slider("Over")}}};
    nlohmann::json canvas = {{"name", "Canvas"},
                             {"components", {{{"type", "Canvas"}, {"referenceResolution", {1920, 1080}}}}},
                             {"children", {under, panel}}};
    LoadDocument({{"name", "sliders"}, {"objects", {canvas}}});
    Steps(1);
    Vector2 window = game->GetPlatform().WindowSize();
    auto drag = [&](float fx, float fy) {
        int x = static_cast<int>(fx * window.x), y = static_cast<int>(fy * window.y);
        // Motion, press and release share one spot and are all queued before the single step
        // below.
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.motion.x = x;
            e.motion.y = y;
            if (type != SDL_MOUSEMOTION) {
                e.button.x = x;
                e.button.y = y;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            }
            SDL_PushEvent(&e);
        }
        Steps(1);
    };
    // Across 1920 units, 0.6 is 1152: 192 right of centre, inside the slider's half width of 350.
    drag(0.6f, 0.5f);  // on the panel's slider, right of its middle
    EXPECT_GT(Object("Canvas/Panel/Over").GetComponent<Slider>()->value, 0.55f);
    drag(0.3f, 0.5f + 200.0f / 1080);  // where only the slider beneath lies
    EXPECT_FLOAT_EQ(Object("Canvas/Under").GetComponent<Slider>()->value, 0.5f);
}

}  // namespace
}  // namespace dh::test
