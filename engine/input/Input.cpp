/*
 * Answers the components' input queries from the state that the running engine's input system
 * holds. The getters go through State(), so they need no checks for a missing engine. That state
 * is rebuilt at the start of a frame, so repeated reads within the frame agree.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace dh {

namespace {
// With no engine running (or one without input) everything reads as untouched.
const InputState& State() {
    // Static because callers receive references into it, which must outlive the call.
    static const InputState idle;
    if (!Engine::HasCurrent()) return idle;
    const InputSystem* system = Engine::Current().System<InputSystem>();
    return system ? system->State() : idle;
}
}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("there is no touch " + std::to_string(index) + " (" +
                                std::to_string(touches.size()) + " this frame)");
    return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return State().touches; }

Vector2 Input::mousePosition() { return State().mousePosition; }

bool Input::GetMouseButton(int button) {
    const auto& buttons = State().mouseButtons;
    auto it = buttons.find(button);
    // A button that has had no event yet is absent from the map and reads as up.
    return it != buttons.end() && it->second;
}

float Input::GetAxis(std::string_view name) {
    const auto& axes = State().axes;
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

Vector2 Input::ScreenSize() { return State().screenSize; }

}  // namespace dh
