/*
 * Presses the buttons of the real menu scene and checks what follows: which of the four panels is
 * shown, what the save files hold and which scene is loaded. A fixture gives each test its own
 * data directory and an engine that has run one frame of scene 0. A press that starts a game
 * leaves a load pending, and the next engine frame carries it out, so the tests inspect files and
 * the pending load before that frame and the scene index after it. Tests with a table of cases
 * share one engine across the cases and therefore overwrite or delete whatever the previous case
 * left.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/Player/HealthScr.h"
#include "engine/core/Engine.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

// The real menu scene over a fresh data directory.
class MenuTest : public ::testing::Test {
protected:
    // Must be declared before the engine: members are built in declaration order and the engine's
    // configuration takes this directory's path. Destruction runs in reverse, so the engine is
    // gone before the directory object is.
    test::TempDirectory data;
    Engine engine{EngineConfig{DARKHOUSE_SCENE_DIR, data.Path(""), 0}};

    void SetUp() override {
        ASSERT_TRUE(engine.LoadNow(0)) << engine.LastLoadError();
        engine.Frame();
    }

    std::string File(const char* name) const { return SaveFiles::Path(name); }
    // Throws on a wrong path instead of returning null, so the failure names the path and callers
    // can use the reference unchecked.
    GameObject& At(const std::string& path) {
        GameObject* object = engine.CurrentScene().Find(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    // The assertion returns from this helper alone. After a failed lookup the calling test is
    // marked failed but carries on with its next statement.
    void Press(const std::string& path) {
        Button* button = At(path).GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    // The order matches the constants below: main, settings, confirm, difficulty. Inside a test
    // body Panels() means this function, because class scope hides the alias of the same name
    // declared later in the namespace.
    std::array<bool, 4> Panels() {
        return {At("Canvas/Menu").activeSelf(), At("Canvas/SettingsMenu").activeSelf(),
                At("Canvas/NewGameAccept").activeSelf(), At("Canvas/GameDifficulty").activeSelf()};
    }
    // Writes a complete general save of eleven records. Their order is the format: the third
    // record, a Number, holds the scene that Continue loads, so WriteGeneralSave(3) leads to build
    // index 3.
    void WriteGeneralSave(int sceneIndex) {
        SaveFileWriter file;
        file.Write(Object{});
        file.Write(FlashLight{2, 60.0f, true});
        file.Write(Number{sceneIndex});
        file.Write(NotesStates{});
        file.Write(Number{1});
        file.Write(Object{});
        file.Write(Position{1, 2, 3});
        file.Write(Object{});
        file.Write(Object{});
        file.Write(Object{});
        file.Write(DoorState{});
        SaveFiles::EnsureDirectory();
        ASSERT_TRUE(SaveFiles::Write(SaveFiles::kGeneral, file));
    }
    // Gives the floor files known content, so a test can tell files left alone from files that
    // were emptied.
    void WriteFloorSnapshots(const std::string& content) {
        SaveFiles::EnsureDirectory();
        for (const char* floor : SaveFiles::kFloor) {
            ASSERT_TRUE(FileSystem::WriteAtomic(File(floor), test::Bytes(content)));
        }
    }
    // A file that can't be read comes back as an empty vector, the same as an empty file. Tests
    // that care about the difference also ask FileSystem::Exists.
    std::vector<uint8_t> Read(const char* name) { return FileSystem::ReadAll(File(name)).value_or(std::vector<uint8_t>{}); }
    void Frame() { engine.Frame(); }

};

using Panels = std::array<bool, 4>;  // main, settings, confirm, difficulty
constexpr Panels kMain{true, false, false, false};
constexpr Panels kSettings{false, true, false, false};
constexpr Panels kConfirm{false, false, true, false};
constexpr Panels kDifficulty{false, false, false, true};

// One walk through the menu: the presses are made in order with a frame after each, and expected
// is the panel state after the last.
struct PanelCase {
    const char* name;
    bool generalSaveExists;
    std::vector<std::string> presses;
    Panels expected;
};

TEST_F(MenuTest, PanelsFollowTheStateTableAndLeaveFilesAlone) {
    const std::vector<PanelCase> cases = {
        {"settings", false, {"Canvas/Menu/SettingsButton"}, kSettings},
        {"settings and back", false, {"Canvas/Menu/SettingsButton", "Canvas/SettingsMenu/AcceptButton"}, kMain},
        {"new game without a save", false, {"Canvas/Menu/NewGameButton"}, kDifficulty},
        {"new game with a save", true, {"Canvas/Menu/NewGameButton"}, kConfirm},
        {"confirm declined", true, {"Canvas/Menu/NewGameButton", "Canvas/NewGameAccept/NoButton"}, kMain},
        {"confirm accepted", true, {"Canvas/Menu/NewGameButton", "Canvas/NewGameAccept/YesButton"}, kDifficulty},
        {"accepted then back",
         true,
         {"Canvas/Menu/NewGameButton", "Canvas/NewGameAccept/YesButton", "Canvas/GameDifficulty/BackButton"},
         kMain},
        {"difficulty back", false, {"Canvas/Menu/NewGameButton", "Canvas/GameDifficulty/BackButton"}, kMain},
    };
    // Reloading scene 0 brings the main panel back, since the previous case may have ended on
    // another one.
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine.LoadNow(0));
        Frame();
        // The engine and its directory outlive a case, so a general save from the case before has
        // to go, or "difficulty back" would meet the confirm panel.
        FileSystem::Delete(File(SaveFiles::kGeneral));
        // No frame runs between this write and the first press, so New Game has to notice the save
        // at the moment it is pressed.
        if (c.generalSaveExists) WriteGeneralSave(2);
        WriteFloorSnapshots("snapshot");
        auto generalBefore = Read(SaveFiles::kGeneral);
        EXPECT_EQ(Panels(), kMain);
        for (const std::string& path : c.presses) {
            Press(path);
            Frame();
        }
        EXPECT_EQ(Panels(), c.expected);
        EXPECT_EQ(Read(SaveFiles::kGeneral), generalBefore);
        for (const char* floor : SaveFiles::kFloor) EXPECT_EQ(Read(floor), test::Bytes("snapshot")) << floor;
        EXPECT_FALSE(FileSystem::Exists(File(SaveFiles::kDifficulty)));
        EXPECT_EQ(engine.CurrentScene().buildIndex, 0);
    }
}

// The expected rates appear twice, as floats and as raw bytes. The bytes pin the layout on disk
// without relying on SaveFileWriter, which the test also uses to build its expected file.
struct DifficultyCase {
    const char* button;
    float damage, healSpeed;
    std::array<uint8_t, 8> rateBytes;
};

TEST_F(MenuTest, ChoosingADifficultyResetsTheSavesAndStartsFloorOne) {
    const DifficultyCase cases[] = {
        {"Canvas/GameDifficulty/NormalButton", 70, 10, {0x00, 0x00, 0x8C, 0x42, 0x00, 0x00, 0x20, 0x41}},
        {"Canvas/GameDifficulty/HardButton", 120, 5, {0x00, 0x00, 0xF0, 0x42, 0x00, 0x00, 0xA0, 0x40}},
    };
    for (const DifficultyCase& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(engine.LoadNow(0));
        Frame();
        WriteGeneralSave(3);
        WriteFloorSnapshots("old floor");
        // The three presses run without a frame between them, so the file checks below see what
        // the presses did themselves, while the load is still pending.
        Press("Canvas/Menu/NewGameButton");
        Press("Canvas/NewGameAccept/YesButton");
        Press(c.button);

        EXPECT_FALSE(FileSystem::Exists(File(SaveFiles::kGeneral)));
        for (const char* floor : SaveFiles::kFloor) {
            // Existence is checked apart from emptiness because Read also returns an empty vector
            // for a missing file. The floor files must be emptied, not deleted, unlike the general
            // save.
            EXPECT_TRUE(FileSystem::Exists(File(floor))) << floor;
            EXPECT_TRUE(Read(floor).empty()) << floor;
        }
        SaveFileWriter expected;
        expected.Write(Difficulty{c.damage, c.healSpeed});
        expected.Write(Number{});
        auto difficulty = Read(SaveFiles::kDifficulty);
        EXPECT_EQ(difficulty, expected.Bytes());
        // Pins the size by a literal, independently of the writer: 127 bytes plus two for each
        // character of kSaveLibraryName.
        EXPECT_EQ(difficulty.size(), 127 + 2 * kSaveLibraryName.size());
        ASSERT_EQ(engine.PendingLoad(), 1);
        // The rates sit just before the Difficulty record's end marker.
        std::size_t ratesAt = RecordSize<Difficulty>() - 9;
        // The 9 taken off the record size is the eight rate bytes plus one byte of end marker. The
        // offset counts from the start of the file because the Difficulty record comes first.
        EXPECT_TRUE(std::equal(c.rateBytes.begin(), c.rateBytes.end(), difficulty.begin() + ratesAt));

        // This frame carries out the pending load. The second one lets the new scene run before
        // the rates are read from its HealthScr.
        Frame();
        EXPECT_EQ(engine.CurrentScene().buildIndex, 1);
        Frame();
        auto* health = engine.CurrentScene().FindFirst<HealthScr>();
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->damage, c.damage);
        EXPECT_EQ(health->healSpeed, c.healSpeed);
    }
    EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(MenuTest, ContinueLoadsTheSceneOfTheGeneralSave) {
    WriteGeneralSave(3);
    // Lets the menu see the new save, since the Continue button becomes active on the frame after
    // the file appears.
    Frame();
    Press("Canvas/Menu/ContinueButton");
    Frame();
    EXPECT_EQ(engine.CurrentScene().buildIndex, 3);
}

TEST_F(MenuTest, ContinueWithoutAGeneralSaveStartsFloorOne) {
    auto& menu = *engine.CurrentScene().Find("Canvas");
    const auto* type = ComponentRegistry::Instance().Find("MenuScr");
    ASSERT_NE(type, nullptr);
    // Without a save the Continue button is hidden, so StartGame is invoked by name on the menu's
    // component. If no component matched, the scene would stay at 0 and the last check would fail.
    for (auto& c : menu.Components())
        if (c->Type() == type) type->FindOperation("StartGame")->invoke(*c, "");
    Frame();
    EXPECT_EQ(engine.CurrentScene().buildIndex, 1);
}

TEST_F(MenuTest, AnUnreadableGeneralSaveLeavesTheMenuAsItWas) {
    SaveFileWriter whole;
    whole.Write(Object{});
    whole.Write(FlashLight{});
    whole.Write(Number{3});
    whole.Write(NotesStates{});
    whole.Write(Number{});
    whole.Write(Object{});
    // Copied before the seventh record is added, so this case ends exactly on a record boundary.
    // The next one loses its last five bytes and ends inside the Position record.
    std::vector<uint8_t> sixRecords = whole.Bytes();
    whole.Write(Position{});
    std::vector<uint8_t> cutInSeventh(whole.Bytes().begin(), whole.Bytes().end() - 5);

    SaveFileWriter wrongThird;
    wrongThird.Write(Object{});
    wrongThird.Write(FlashLight{});
    wrongThird.Write(Object{true});
    // Brings the total to eleven records, as in a full save, so that the type of the third record
    // is what makes this case unreadable, not its length.
    for (int i = 0; i < 8; ++i) wrongThird.Write(Object{});

    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"six records", sixRecords},
        {"cut in the seventh record", cutInSeventh},
        {"third record not a Number", wrongThird.Bytes()},
        {"garbage", test::Bytes("not a save file at all")},
    };
    SaveFiles::EnsureDirectory();
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(FileSystem::WriteAtomic(File(SaveFiles::kGeneral), bytes));
        Press("Canvas/Menu/ContinueButton");
        // Checked before the frame, which would carry out a load and clear the evidence that one
        // was requested.
        EXPECT_FALSE(engine.PendingLoad().has_value());
        Frame();
        EXPECT_EQ(engine.CurrentScene().buildIndex, 0);
        EXPECT_EQ(Panels(), kMain);
    }
    EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(MenuTest, ContinueButtonFollowsTheGeneralSaveOnTheNextFrame) {
    GameObject& continueButton = At("Canvas/Menu/ContinueButton");
    EXPECT_FALSE(continueButton.activeSelf());
    WriteGeneralSave(1);
    Frame();
    EXPECT_TRUE(continueButton.activeSelf());
    FileSystem::Delete(File(SaveFiles::kGeneral));
    // Deleting the file changes nothing by itself; the button is brought up to date when a frame
    // runs.
    EXPECT_TRUE(continueButton.activeSelf());
    Frame();
    EXPECT_FALSE(continueButton.activeSelf());
}

TEST_F(MenuTest, BrightnessSliderSetsTheAmbientIntensityEachFrame) {
    auto* slider = At("Canvas/SettingsMenu/BrightnessSlider").GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    // The settings panel stays closed here, so the slider's value has to reach the engine even
    // while the panel is hidden.
    slider->SetValue(0.35f);
    Frame();
    EXPECT_FLOAT_EQ(engine.ambientIntensity, 0.35f);
}

TEST_F(MenuTest, LinksOpenTheirConfiguredAddressesAndQuitEndsTheGame) {
    const std::pair<const char*, const char*> links[] = {
        {"Canvas/Menu/VKButton", "/links/VK"},
        {"Canvas/Menu/TwitchButton", "/links/Twitch"},
        {"Canvas/Menu/DiscordButton", "/links/Discord"},
        {"Canvas/Menu/SkeldaButton", "/links/Skelda"},
    };
    for (const auto& [button, setting] : links) {
        Press(button);
        ASSERT_FALSE(engine.openedUrls.empty());
        EXPECT_EQ(engine.openedUrls.back(), engine.Setting(setting));
        // Two empty strings would satisfy the comparison above, so the setting must also be shown
        // to hold something.
        EXPECT_FALSE(engine.openedUrls.back().empty());
    }
    EXPECT_EQ(engine.openedUrls.size(), 4u);
    Press("Canvas/Menu/QuitButton");
    EXPECT_TRUE(engine.quitRequested);
}

}  // namespace
}  // namespace dh
