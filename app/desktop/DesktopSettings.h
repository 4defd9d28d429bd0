#pragma once
#include "app/platform/Platform.h"
#include "app/render/Quality.h"
#include "engine/core/Ref.h"

namespace dh {

class Engine;
class Slider;
class Text;
class Scene;

// The desktop's own settings in the preferences store: the window's size and fullscreen, and the
// rendering quality that the scene's slider for the "quality" setting chooses (the menu's quality
// slider, which did nothing before the window existed). The first start picks the quality from the
// screen's size; the slider shows the stored level when the scene opens and stores each change,
// and its "Info" text says what the level changes.
class DesktopSettings {
public:
    static constexpr const char* kQualityKey = "quality";
    static constexpr const char* kWidthKey = "windowWidth";
    static constexpr const char* kHeightKey = "windowHeight";
    static constexpr const char* kFullscreenKey = "fullscreen";

    explicit DesktopSettings(Engine& engine) : engine_(engine) {}

    WindowSettings Window() const;
    void StoreWindow(Vector2 windowSize, bool fullscreen);
    // The stored level; before one is stored, the level for the screen seen at the first start.
    int QualityLevel() const;
    void StoreQuality(int level);
    // At the first start (nothing stored yet), stores the level that suits a screen of this size.
    void ChooseFirstQuality(Vector2 screenPixels);

    // The player's settings that the front-end applies (the panel stores them): the output's
    // volume and the display gamma of the picture.
    float MasterVolume() const;
    float Gamma() const;

    // Once a frame: follows the scene's quality slider, if it has one. True when the level changed.
    bool FollowQualitySlider();

private:
    void ShowLevel(int level);

    Engine& engine_;
    const Scene* sceneSeen_ = nullptr;
    Ref<Slider> slider_;
    Ref<Text> info_;  // the slider's "Info" text, which says what the level changes
};

}  // namespace dh
