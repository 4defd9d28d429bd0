#pragma once
#include <set>
#include <vector>

#include "app/platform/Platform.h"
#include "engine/core/Ref.h"

namespace dh {

class Engine;
class GameObject;
class Slider;

// Hands the window's events to the engine's input feed: fingers as the frame's touches, the mouse
// as the pointer -1, the arrow and WASD keys as the virtual axes and as a finger on the
// on-screen joystick while no real finger holds it, so the same rig walks with keys, mouse or
// touch. Sliders, which the engine's widgets do not drag themselves, follow a pointer pressed on
// them here.
class InputBridge {
public:
    // The finger the keyboard puts on the joystick; far from any real finger's small id.
    static constexpr int kKeyboardFinger = 1000;

    struct Requests {
        bool quit = false;
        bool pause = false;            // Escape, or the window lost focus
        bool toggleFullscreen = false;  // F11
        bool screenshot = false;        // F12
        bool resized = false;
    };

    explicit InputBridge(Engine& engine) : engine_(engine) {}
    // Feeds the events; call before the engine's frame. `screen` is the drawable size.
    Requests Feed(const std::vector<PlatformEvent>& events, Vector2 screen);
    // Lifts everything held: a scene change or the window going away.
    void Release();

private:
    void KeyboardStick(Vector2 direction, Vector2 screen);
    Vector2 KeyDirection() const;
    bool PressSlider(Vector2 point, Vector2 screen, int pointer);
    void DragSlider(Vector2 point, Vector2 screen, int pointer);

    Engine& engine_;
    std::set<Key> held_;
    bool stickDown_ = false;
    Vector2 stickAt_{0, 0};
    Ref<GameObject> stickObject_;
    Ref<Slider> slider_;
    int sliderPointer_ = 0;
};

}  // namespace dh
