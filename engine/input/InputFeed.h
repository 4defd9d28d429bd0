#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace dh {

// One raw event from the outside world, as the feed queues it.
struct InputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, MousePosition, MouseButton, Axis, ScreenSize };
    Kind kind = Kind::FingerDown;
    int id = 0;          // finger id or mouse button
    Vector2 point{0, 0};  // finger or mouse position, or the screen size
    bool down = false;   // mouse button state
    std::string axis;
    float value = 0;
};

// Where the desktop front-end, the console and the tests put their input. Nothing takes effect
// at once: the events wait for the start of the next frame, when the input system applies them
// in the order they came.
class InputFeed {
public:
    static void FingerDown(int id, Vector2 position);
    static void FingerMove(int id, Vector2 position);
    static void FingerUp(int id, Vector2 position);
    static void SetMouse(Vector2 position);
    static void SetMouseButton(int button, bool down);
    // Clamped to [-1, 1]; the axis keeps the value until it is set again.
    static void SetAxis(std::string_view name, float value);
    static void SetScreenSize(Vector2 size);
    // Forgets the queued events and everything the running engine's input holds (fingers,
    // buttons, axes, screen size, captured pointers), without any up events: a clean start.
    static void Reset();

    // For the input system: the queued events, oldest first.
    static std::vector<InputEvent> Take();
    // Puts events that belong to a later frame back in front of anything queued since.
    static void PutBack(std::vector<InputEvent> events);
};

}  // namespace dh
