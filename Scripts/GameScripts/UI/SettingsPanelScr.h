#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/PlayerOptions.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The player's settings panel, in the menu and behind the pause: the sliders show the stored
// values and every change is stored at once, where the game and the front-end read it in the same
// frame; the two toggles are buttons with a label that says the state. The menu's brightness and
// the quality slider keep their own handling beside it.
class SettingsPanelScr : public Component {
public:
    Ref<Slider> volumeSlider;
    Ref<Slider> gammaSlider;
    Ref<Slider> sensitivitySlider;
    Ref<Text> invertLabel;
    Ref<Text> captionsLabel;
    // What lies under the panel and must not take a tap meant for it while it is open (the pause
    // panel's buttons and the look area, or the menu's settings panel): hidden by Open, shown
    // again by Close when they were shown before.
    std::vector<Ref<GameObject>> hideWhileOpen;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Open();
    void Close();
    void ToggleInvertLook();
    void ToggleCaptions();
    void ResetDefaults();

private:
    struct Binding {
        Ref<Slider>* slider;
        const PlayerOption* option;
        float shown;
    };
    void Show();
    bool unsaved_ = false;
    std::vector<Ref<GameObject>> hidden_;
    Binding bindings_[3] = {{&volumeSlider, &PlayerOptions::kMasterVolume, 0},
                            {&gammaSlider, &PlayerOptions::kGamma, 0},
                            {&sensitivitySlider, &PlayerOptions::kLookSensitivity, 0}};
};

}  // namespace dh
