#pragma once
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/platform/Platform.h"
#include "engine/ads/AdLayout.h"
#include "engine/core/Ref.h"

namespace dh {

class Engine;
class GameObject;
class Slider;

// Hands the window's events to the engine's input feed: fingers as the frame's touches, the mouse
// as the pointer -1, the arrow and WASD keys and a controller's left stick as the virtual axes and
// as a finger on the on-screen joystick while no real finger holds it, so the same rig walks with
// keys, pad, mouse or touch. The right stick looks through the look area as a drag of the pointer
// would. Sliders, which the engine's widgets do not drag themselves, follow a pointer pressed on
// them here.
//
// The advertisements come first: a pointer that goes down on a banner, or anywhere while a
// full-screen advertisement is up, belongs to the advertisement (a tap on its close control
// closes it) and the game never sees it. When a full-screen advertisement appears, whatever the
// game held (fingers, the mouse button, the keys' stick, a slider) is let go, and the keys move
// nothing until it has gone.
class InputBridge {
public:
    // The finger the keyboard puts on the joystick; far from any real finger's small id.
    static constexpr int kKeyboardFinger = 1000;

    // A stick nearer its centre than this is at rest: worn sticks never quite centre.
    static constexpr float kStickDeadZone = 0.2f;
    // The right stick fully over drags the look area by this many pixels a second; the look
    // then turns by its own rule (and the player's sensitivity) as for a finger.
    static constexpr float kPadLookPixelsPerSecond = 720;

    struct Requests {
        bool quit = false;
        bool pause = false;            // the window lost focus
        bool back = false;             // Escape: a panel closes, the pause resumes, or the game pauses
        bool togglePause = false;      // the pad's Start
        bool closePanel = false;       // the pad's east button
        bool prompt = false;           // E, or the pad's south button
        bool flashlight = false;       // F
        bool toggleFullscreen = false;  // F11
        bool screenshot = false;        // F12
        bool resized = false;
    };

    explicit InputBridge(Engine& engine) : engine_(engine) {}
    // Feeds the events; call before the engine's frame. `screen` is the drawable size, `frameTime`
    // the real seconds of the frame about to run (the right stick's drag is per second).
    Requests Feed(const std::vector<PlatformEvent>& events, Vector2 screen, float frameTime = 1.0f / 60);
    // Lifts everything held: a scene change or the window going away.
    void Release();

private:
    void KeyboardStick(Vector2 direction, Vector2 screen);
    // The advertisements' layout now, or nothing without a service.
    std::optional<AdLayout> Ads(Vector2 screen) const;
    // The pointer went down on an advertisement: it keeps it until it lifts.
    bool PressAd(const std::optional<AdLayout>& ads, int pointer, Vector2 point);
    // The pointer held by an advertisement lifts; a tap when it lifts on what it pressed.
    bool ReleaseAd(int pointer, Vector2 point, Vector2 screen);
    void LetGoOfTheGame();
    Vector2 KeyDirection() const;
    Vector2 WalkDirection() const;
    void PadLook(float frameTime, Vector2 screen);
    void EndPadLook();
    bool PressSlider(Vector2 point, Vector2 screen, int pointer);
    void DragSlider(Vector2 point, Vector2 screen, int pointer);

    Engine& engine_;
    std::set<Key> held_;
    bool stickDown_ = false;
    Vector2 stickAt_{0, 0};
    Ref<GameObject> stickObject_;
    Ref<Slider> slider_;
    int sliderPointer_ = 0;
    std::map<int, Vector2> gameFingers_;            // fingers down in the game, where they are
    bool gameMouse_ = false;                         // the left button down in the game
    std::map<int, AdLayout::Target> adPointers_;     // pointers an advertisement holds (-1: the mouse)
    bool fullScreenAd_ = false;
    float pad_[4]{};  // the raw stick axes, by PadAxis
    bool mouseHeld_ = false;  // the real left button
    bool padLooking_ = false;
    Vector2 padPointer_{0, 0};
};

}  // namespace dh
