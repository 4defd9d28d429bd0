/*
 * Plays the game through its window with made-up SDL events and checks what buttons, joystick,
 * player and pause do. PushMouse and PushKey only queue an event; it takes effect when Steps runs
 * the following frames, so the number of steps between events is part of each test. The finger
 * test calls InputFeed directly instead of going through the queue. WindowInput works on the
 * corridor scene, while WindowPause builds a small scene around a pause component.
 */
#include "WindowFixture.h"
#include "app/desktop/InputBridge.h"
#include "engine/ui/UIRect.h"

namespace dh::test {
namespace {

// Events as the window system delivers them: window coordinates, origin at the top-left.
void PushMouse(Uint32 type, int x, int y) {
    // SDL_Event is a union, so only the member that fits the type may be filled in; the zeroing
    // covers the fields left unset.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // Device 0 marks a real mouse; SDL reserves another id for mouse events it makes out of
        // touches.
        e.motion.which = 0;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    }
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&e);
}

// Sets the key symbol but no scancode, and a pushed event does not alter SDL_GetKeyboardState, so
// only code that reads the symbol from the event sees this key.
void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

class WindowInput : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the scene would be loaded with no usable window.
        if (IsSkipped() || HasFatalFailure()) return;
        LoadDocument(DevScene("corridor.json"));
        Steps(2);
    }
    // The centre of an element in window coordinates.
    SDL_Point WindowPointOf(const std::string& path) {
        Vector2 drawable = game->GetPlatform().DrawableSize();
        Vector2 c = Object(path).GetComponent<UIRect>()->OnScreen(drawable).Center();
        Vector2 window = game->GetPlatform().WindowSize();
        // UI rectangles are in drawable pixels with y going up, mouse events in window units with
        // y going down. With a 2560 x 1440 drawable in a 1280 x 720 window, a centre at (640,
        // 1080) becomes (320, 180).
        return {static_cast<int>(c.x * window.x / drawable.x), static_cast<int>((drawable.y - c.y) * window.y / drawable.y)};
    }
};

TEST_F(WindowInput, AClickOnAButtonRunsItsWiring) {
    // Makes sure the panel starts closed, or finding it open at the end would prove nothing.
    ASSERT_FALSE(Object("Canvas/NotesViewer/Panel").activeSelf());
    SDL_Point at = WindowPointOf("Canvas/Info/NotesButton");
    PushMouse(SDL_MOUSEMOTION, at.x, at.y);
    PushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    // Runs a frame between press and release so that they are not taken in together.
    Steps(1);
    PushMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
    Steps(2);
    EXPECT_TRUE(Object("Canvas/NotesViewer/Panel").activeSelf());
}

TEST_F(WindowInput, AClickBesideTheButtonDoesNothing) {
    SDL_Point at = WindowPointOf("Canvas/Info/NotesButton");
    PushMouse(SDL_MOUSEMOTION, at.x + 150, at.y + 60);
    PushMouse(SDL_MOUSEBUTTONDOWN, at.x + 150, at.y + 60);
    Steps(1);
    PushMouse(SDL_MOUSEBUTTONUP, at.x + 150, at.y + 60);
    Steps(2);
    EXPECT_FALSE(Object("Canvas/NotesViewer/Panel").activeSelf());
}

TEST_F(WindowInput, TheKeysMoveTheJoystickAndThePlayerWalks) {
    Vector3 start = Object("Player").transform.Position();
    PushKey(SDL_KEYDOWN, SDLK_w);
    // One key-down is enough for all 60 steps: the key counts as held until its key-up arrives.
    Steps(60);
    Vector3 walked = Object("Player").transform.Position();
    EXPECT_GT(walked.z - start.z, 1.0f) << "forward with W";
    EXPECT_NEAR(walked.x, start.x, 0.2f);
    // The handle shows the push.
    EXPECT_GT(Object("Canvas/Controls/Joystick/Handle").transform.localPosition.y, 50.0f);

    PushKey(SDL_KEYUP, SDLK_w);
    // A few frames pass before the position is taken, so the last movement around the release is
    // not counted.
    Steps(3);
    Vector3 stopped = Object("Player").transform.Position();
    Steps(30);
    EXPECT_NEAR((Object("Player").transform.Position() - stopped).Magnitude(), 0.0f, 0.05f) << "released, it stops";
    EXPECT_FLOAT_EQ(Object("Canvas/Controls/Joystick/Handle").transform.localPosition.y, 0.0f);

    PushKey(SDL_KEYDOWN, SDLK_LEFT);
    Steps(30);
    PushKey(SDL_KEYUP, SDLK_LEFT);
    Steps(2);
    EXPECT_LT(Object("Player").transform.Position().x, stopped.x - 0.4f) << "left arrow strafes left";
}

TEST_F(WindowInput, AFingerOnTheStickWinsOverTheKeys) {
    // The finger holds the stick pushed to the right while W is down: the player goes right.
    Vector2 drawable = game->GetPlatform().DrawableSize();
    UIRect::ScreenRect stick = Object("Canvas/Controls/Joystick").GetComponent<UIRect>()->OnScreen(drawable);
    // Fingers are given in the same drawable coordinates as the UI rectangle, so this needs
    // neither the flip nor the scaling of WindowPointOf. Half the stick's width to the right puts
    // the finger on its edge.
    InputFeed::FingerDown(0, stick.Center());
    InputFeed::FingerMove(0, stick.Center() + Vector2(stick.Size().x * 0.5f, 0));
    Steps(2);
    Vector3 start = Object("Player").transform.Position();
    PushKey(SDL_KEYDOWN, SDLK_w);
    Steps(40);
    Vector3 now = Object("Player").transform.Position();
    EXPECT_GT(now.x - start.x, 0.8f);
    EXPECT_NEAR(now.z, start.z, 0.2f);
    // InputFeed is reached through static calls and does not belong to the fixture, so the finger
    // is lifted before the test ends.
    InputFeed::FingerUp(0, stick.Center());
    PushKey(SDL_KEYUP, SDLK_w);
    Steps(2);
}

TEST_F(WindowInput, EscapeWithoutAPausePanelChangesNothing) {
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Steps(2);
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1.0f);
    EXPECT_TRUE(engine().Errors().empty());
}

// A floor with a pause panel: Escape pauses it, and so does the window losing its focus, as a
// phone app going to the background does.
class WindowPause : public WindowFixture {
protected:
    void LoadPausable() {
        nlohmann::json objects = nlohmann::json::array();
        // The pause component refers to these objects by name, so each name given in its fields
        // below must also be in this list.
        for (const char* name : {"PauseButton", "ResumeButton", "ExitButton", "Controls", "Buttons", "Info", "Objects"})
            objects.push_back({{"name", name}});
        objects.push_back({{"name", "Pause"},
                           {"components",
                            {{{"type", "PauseScr"}, {"pauseButt", "PauseButton"}, {"resumeButt", "ResumeButton"},
                              {"exitButton", "ExitButton"}, {"controlls", "Controls"}, {"buttons", "Buttons"},
                              {"info", "Info"}, {"objects", "Objects"}}}}});
        LoadDocument({{"name", "pausable"}, {"objects", objects}});
        Steps(1);
    }
};

TEST_F(WindowPause, EscapeAndLosingFocusPauseTheGame) {
    LoadPausable();
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Steps(1);
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0.0f);
    EXPECT_FLOAT_EQ(engine().listenerVolume, 0.0f);
    EXPECT_FALSE(Object("Controls").activeSelf());

    LoadPausable();
    // The time scale belongs to the engine, not the scene. Without setting it back, the 0 left by
    // Escape could make the check after the focus loss pass by itself.
    engine().time.timeScale = 1;
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    Steps(1);
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0.0f);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(engine().Errors().empty()) << engine().Errors().front();
}

}  // namespace
}  // namespace dh::test
