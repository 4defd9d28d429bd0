#include <cmath>

#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"
#include "WindowFixture.h"
#include "engine/platform/PlayerOptions.h"
#include "engine/ui/Button.h"

namespace dh::test {
namespace {

// A controller as SDL reports it: the events go through the window's own queue and translation.
void PushAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    SDL_PushEvent(&e);
}

void PushButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 0;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void Tap(SDL_GameControllerButton button) {
    PushButton(button, true);
    PushButton(button, false);
}

void PushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

class WindowPad : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LoadDocument(DevScene("corridor.json"));
        Steps(2);
    }
    float Yaw() {
        Vector3 f = Object("Player").transform.Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    // A turn from one heading to another, the short way round.
    static float Turned(float from, float to) { return std::remainder(to - from, 360.0f); }
    // The yaw the right stick turns in `frames` frames held fully over to the right.
    float StickTurn(int frames) {
        float before = Yaw();
        PushAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
        Steps(frames);
        PushAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        Steps(30);  // the eased yaw comes to rest
        return Turned(before, Yaw());
    }
};

TEST_F(WindowPad, TheLeftStickWalksLikeTheJoystick) {
    Vector3 start = Object("Player").transform.Position();
    PushAxis(SDL_CONTROLLER_AXIS_LEFTY, 2000);  // inside the rest zone
    Steps(20);
    EXPECT_NEAR((Object("Player").transform.Position() - start).Magnitude(), 0.0f, 0.01f);

    PushAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: forward
    Steps(40);
    Vector3 walked = Object("Player").transform.Position();
    EXPECT_GT(walked.z - start.z, 0.8f);
    EXPECT_NEAR(walked.x, start.x, 0.2f);
    EXPECT_GT(Object("Canvas/Controls/Joystick/Handle").transform.localPosition.y, 50.0f) << "the handle shows it";

    PushAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Steps(3);
    Vector3 stopped = Object("Player").transform.Position();
    Steps(20);
    EXPECT_NEAR((Object("Player").transform.Position() - stopped).Magnitude(), 0.0f, 0.05f);
    EXPECT_TRUE(engine().Errors().empty());
}

TEST_F(WindowPad, TheRightStickLooksThroughTheLookAreaWithTheSensitivity) {
    float turn = StickTurn(20);
    // 720 pixels a second of drag, 12 a frame, times the look's 10 and the frame time: 2 degrees
    // a frame once the yaw has eased in.
    EXPECT_GT(turn, 30.0f);
    EXPECT_LT(turn, 45.0f);

    PlayerOptions::Set(engine().Prefs(), PlayerOptions::kLookSensitivity, 2);
    EXPECT_NEAR(StickTurn(20), 2 * turn, 0.1f * turn) << "twice the sensitivity, twice the turn";

    // Let go, the stick gave the pointer back: the next push looks the same again.
    PlayerOptions::Set(engine().Prefs(), PlayerOptions::kLookSensitivity, 1);
    EXPECT_NEAR(StickTurn(20), turn, 0.1f * turn);
    EXPECT_TRUE(engine().Errors().empty());
}

TEST_F(WindowPad, SouthPressesTheShownPromptAndEastClosesItsPanel) {
    Tap(SDL_CONTROLLER_BUTTON_A);  // no prompt shows: nothing happens
    Steps(2);
    EXPECT_FALSE(Object("Canvas/NotePanel").activeSelf());

    Object("Player").transform.SetPosition({3, 0.91f, -3});  // into the note's volume
    Steps(3);
    ASSERT_TRUE(Object("Canvas/Buttons/NoteButton").activeSelf());
    Tap(SDL_CONTROLLER_BUTTON_A);
    Steps(2);
    EXPECT_TRUE(Object("Canvas/NotePanel").activeSelf()) << "the note is read";

    Tap(SDL_CONTROLLER_BUTTON_B);
    Steps(2);
    EXPECT_FALSE(Object("Canvas/NotePanel").activeSelf()) << "east closes the panel";
    EXPECT_TRUE(Object("Canvas/Controls").activeSelf()) << "through its own close button";

    // E is the keyboard's south button: the key across the corridor is taken.
    Object("Player").transform.SetPosition({-3, 0.91f, -3});
    Steps(3);
    ASSERT_TRUE(Object("Canvas/Buttons/KeyButton").activeSelf());
    PushKey(SDLK_e);
    Steps(2);
    EXPECT_FALSE(Object("Canvas/Buttons/KeyButton").activeSelf());
    EXPECT_FALSE(Object("World/Key0").activeSelf());
    EXPECT_TRUE(engine().Errors().empty());
}

// F is the flashlight toggle on screen, whatever its name: the button wired to the flashlight.
TEST_F(WindowFixture, FTogglesTheFlashlight) {
    LoadDocument(DevScene("flashlight.json"));
    Steps(2);
    const FlashlightScr& torch = *Object("Level").GetComponent<FlashlightScr>();
    ASSERT_TRUE(torch.flashlightOn);
    PushKey(SDLK_f);
    Steps(2);
    EXPECT_FALSE(torch.flashlightOn);
    PushKey(SDLK_f);
    Steps(2);
    EXPECT_TRUE(torch.flashlightOn);
    EXPECT_TRUE(engine().Errors().empty());
}

// In the menu Escape goes back: the player's settings to the menu's settings, then to the menu.
TEST_F(WindowFixture, EscapeGoesBackThroughTheMenusPanels) {
    ASSERT_TRUE(engine().LoadNow(0)) << engine().LastLoadError();
    Steps(2);
    Object("Canvas/Menu/SettingsButton").GetComponent<Button>()->Press();
    Object("Canvas/SettingsMenu/MoreSettingsButton").GetComponent<Button>()->Press();
    Steps(1);
    ASSERT_TRUE(Object("Canvas/Settings").activeSelf());
    EXPECT_FALSE(Object("Canvas/SettingsMenu").activeSelf()) << "hidden under the player's settings";
    PushKey(SDLK_ESCAPE);
    Steps(1);
    EXPECT_FALSE(Object("Canvas/Settings").activeSelf());
    EXPECT_TRUE(Object("Canvas/SettingsMenu").activeSelf());
    PushKey(SDLK_ESCAPE);
    Steps(1);
    EXPECT_FALSE(Object("Canvas/SettingsMenu").activeSelf());
    EXPECT_TRUE(Object("Canvas/Menu").activeSelf());
    EXPECT_TRUE(engine().Errors().empty());
}

// A floor's pause with a panel over the play: the panel goes first, then the pause comes and goes.
class WindowBack : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        nlohmann::json resume = {{"target", "Pause"}, {"component", "PauseScr"}, {"operation", "Resume"}};
        nlohmann::json hide = {{"target", "Panel"}, {"component", "GameObject"}, {"operation", "SetActive"}, {"arg", false}};
        auto button = [](const char* name, nlohmann::json call, bool active) {
            return nlohmann::json{{"name", name},
                                  {"active", active},
                                  {"components",
                                   {{{"type", "UIRect"}, {"size", {200, 100}}},
                                    {{"type", "Button"}, {"onClick", nlohmann::json::array({call})}}}}};
        };
        nlohmann::json objects = nlohmann::json::array();
        for (const char* name : {"PauseButton", "Controls", "Buttons", "Info", "Objects"})
            objects.push_back({{"name", name}});
        objects.push_back(button("ResumeButton", resume, false));
        objects.push_back({{"name", "ExitButton"}, {"active", false}});
        objects.push_back({{"name", "Panel"}, {"children", {button("CloseButton", hide, true)}}});
        objects.push_back({{"name", "Pause"},
                           {"components",
                            {{{"type", "PauseScr"}, {"pauseButt", "PauseButton"}, {"resumeButt", "ResumeButton"},
                              {"exitButton", "ExitButton"}, {"controlls", "Controls"}, {"buttons", "Buttons"},
                              {"info", "Info"}, {"objects", "Objects"}}}}});
        LoadDocument({{"name", "pausable"}, {"objects", objects}});
        Steps(1);
    }
};

TEST_F(WindowBack, EscapeClosesThePanelThenPausesThenResumes) {
    PushKey(SDLK_ESCAPE);
    Steps(1);
    EXPECT_FALSE(Object("Panel").activeSelf());
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1.0f) << "closing the panel is all the first Escape does";

    PushKey(SDLK_ESCAPE);
    Steps(1);
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0.0f);
    EXPECT_TRUE(Object("ResumeButton").activeSelf());

    PushKey(SDLK_ESCAPE);
    Steps(1);
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1.0f) << "a second Escape resumes";
    EXPECT_FLOAT_EQ(engine().listenerVolume, 1.0f);
    EXPECT_FALSE(Object("ResumeButton").activeSelf());
}

TEST_F(WindowBack, StartPausesAndResumesAndEastResumesToo) {
    Tap(SDL_CONTROLLER_BUTTON_START);
    Steps(1);
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0.0f);
    Tap(SDL_CONTROLLER_BUTTON_START);
    Steps(1);
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1.0f);

    Tap(SDL_CONTROLLER_BUTTON_B);  // the panel first
    Tap(SDL_CONTROLLER_BUTTON_START);
    Steps(1);
    EXPECT_FALSE(Object("Panel").activeSelf());
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0.0f);
    Tap(SDL_CONTROLLER_BUTTON_B);
    Steps(1);
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1.0f);

    // An unplugged pad lets go of everything it held.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 12345;
    SDL_PushEvent(&gone);
    Steps(1);
    EXPECT_TRUE(engine().Errors().empty());
}

}  // namespace
}  // namespace dh::test
