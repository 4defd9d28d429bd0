/*
 * Drives the title screen by switching panels on and off, one method per button. A new game runs
 * from the overwrite question, skipped when no general save exists, through the difficulty choice
 * to a storage reset, and only a successful reset reaches StartGame. Continue enters at StartGame
 * directly, so both paths share the choice between scene 1 and the saved scene.
 */
#include "Scripts/GameScripts/Menu/MenuScr.h"

#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "Scripts/Player/HealthScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// The web addresses are data: settings.json under "links".
void OpenLink(const char* name) {
    // The name is the last part of the settings path: "VK" reads "/links/VK".
    std::string url = Application::Setting(std::string("/links/") + name);
    if (url.empty()) {
        Log::Write(std::string("no web address is set for ") + name);
        return;
    }
    Application::OpenURL(url);
}

}  // namespace

// The slider is applied every frame, so brightness follows it live and AcceptSetings has nothing
// to commit.
void MenuScr::Update() { Lighting::SetAmbientIntensity(brightnessSlider->value); }

void MenuScr::Settings() {
    settingsMenu->SetActive(true);
    menu->SetActive(false);
}

void MenuScr::AcceptSetings() {
    settingsMenu->SetActive(false);
    menu->SetActive(true);
}

void MenuScr::NewGameAcceptMenu() {
    bool saveExists = SaveFiles::Exists(SaveFiles::kGeneral);
    menu->SetActive(false);
    // With no save to lose the question is skipped, and newGameAcc opens the difficulty choice at
    // once.
    if (saveExists) newGameAccept->SetActive(true);
    else newGameAcc();
}

void MenuScr::newGameAcc() {
    gameDifficulty->SetActive(true);
    newGameAccept->SetActive(false);
}

// Backs out of the overwrite question; newGameDec backs out of the difficulty choice that follows
// it.
void MenuScr::NewGameDecine() {
    menu->SetActive(true);
    newGameAccept->SetActive(false);
}

void MenuScr::newGameDec() {
    gameDifficulty->SetActive(false);
    menu->SetActive(true);
}

void MenuScr::NormalDifficulty() { ChooseDifficulty(70, 10); }

// Against the normal preset, damage rises from 70 to 120 and healSpeed halves from 10 to 5.
void MenuScr::HardDifficulty() { ChooseDifficulty(120, 5); }

void MenuScr::ChooseDifficulty(float damage, float healSpeed) {
    HealthScr& health = PlayerHealth->Require<HealthScr>();
    health.damage = damage;
    health.healSpeed = healSpeed;
    // The difficulty file and the reset go to the storage together: a device that refuses any of
    // it keeps the old game whole (its difficulty, its save, its floors) and the player is told.
    SaveFileWriter difficulty = canvas->Require<SaveScr>().DifficultyRecords();
    // The writer is a local passed by pointer, so it has to be used before this call returns.
    ResetAndStart(&difficulty);
}

// Null means there are no difficulty records to store along with the reset.
void MenuScr::StartNewGame() { ResetAndStart(nullptr); }

void MenuScr::ResetAndStart(const SaveFileWriter* difficulty) {
    // A refused reset shows the tip and returns before StartGame, so no scene is loaded.
    if (FileResult reset = SaveFiles::ResetForNewGame(difficulty); !reset) {
        ShowStorageTip(storageTip, reset.error);
        return;
    }
    StartGame();
}

void MenuScr::StartGame() {
    // Without a general save play begins at scene 1; otherwise the scene index stored in the save
    // decides.
    if (!SaveFiles::Exists(SaveFiles::kGeneral)) {
        Scenes::Load(1);
        return;
    }
    // An unreadable save leaves the menu as it was.
    if (auto index = SaveFiles::SavedSceneIndex()) Scenes::Load(*index);
}

void MenuScr::ExitGame() { Application::Quit(); }

void MenuScr::VK() { OpenLink("VK"); }
void MenuScr::Twitch() { OpenLink("Twitch"); }
void MenuScr::Discord() { OpenLink("Discord"); }
void MenuScr::Skelda() { OpenLink("Skelda"); }

const ComponentType<MenuScr> menuScrType{
    "MenuScr",
    {Field("menu", &MenuScr::menu), Field("settingsMenu", &MenuScr::settingsMenu),
     Field("storageTip", &MenuScr::storageTip), Field("newGameAccept", &MenuScr::newGameAccept), Field("gameDifficulty", &MenuScr::gameDifficulty),
     Field("PlayerHealth", &MenuScr::PlayerHealth), Field("canvas", &MenuScr::canvas),
     Field("brightnessSlider", &MenuScr::brightnessSlider), Field("qualitySlider", &MenuScr::qualitySlider)},
    {Operation("Settings", &MenuScr::Settings), Operation("AcceptSetings", &MenuScr::AcceptSetings),
     Operation("NewGameAcceptMenu", &MenuScr::NewGameAcceptMenu), Operation("newGameAcc", &MenuScr::newGameAcc),
     Operation("NewGameDecine", &MenuScr::NewGameDecine), Operation("newGameDec", &MenuScr::newGameDec),
     Operation("NormalDifficulty", &MenuScr::NormalDifficulty), Operation("HardDifficulty", &MenuScr::HardDifficulty),
     Operation("StartNewGame", &MenuScr::StartNewGame), Operation("StartGame", &MenuScr::StartGame),
     Operation("ExitGame", &MenuScr::ExitGame), Operation("VK", &MenuScr::VK), Operation("Twitch", &MenuScr::Twitch),
     Operation("Discord", &MenuScr::Discord), Operation("Skelda", &MenuScr::Skelda)}};

}  // namespace dh
