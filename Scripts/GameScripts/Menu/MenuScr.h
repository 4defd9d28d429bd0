#pragma once
#include "engine/core/Component.h"
#include "Scripts/GameScripts/UI/TipsScr.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The title screen: its four panels, the difficulty choice that starts a new game, continue,
// settings, quit and the four web links.
class SaveFileWriter;

class MenuScr : public Component {
public:
    Ref<GameObject> menu;            // the main panel
    Ref<GameObject> settingsMenu;    // the settings panel
    Ref<GameObject> newGameAccept;   // asks before an existing save is discarded
    Ref<GameObject> gameDifficulty;  // the difficulty choice
    Ref<GameObject> PlayerHealth;    // carries the HealthScr the presets write
    Ref<GameObject> canvas;          // carries the SaveScr that writes the difficulty file
    Ref<Slider> brightnessSlider;    // the menu's ambient light intensity
    Ref<Slider> qualitySlider;       // sits on the settings panel; nothing reads it
    Ref<TipsScr> storageTip;         // optional: tells the player a new game the storage refused

    void Update() override;

    void Settings();
    void AcceptSetings();
    void NewGameAcceptMenu();
    void newGameAcc();
    void NewGameDecine();
    void newGameDec();
    void NormalDifficulty();
    void HardDifficulty();
    void StartNewGame();
    void StartGame();
    void ExitGame();
    void VK();
    void Twitch();
    void Discord();
    void Skelda();

private:
    void ChooseDifficulty(float damage, float healSpeed);
    void ResetAndStart(const SaveFileWriter* difficulty);
};

}  // namespace dh
