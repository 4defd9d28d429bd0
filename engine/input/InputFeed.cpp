/*
 * Collects raw input events in one process-wide queue until the input system takes them at the
 * start of a frame. The public setters each build an event and push it under the lock. Take
 * empties the queue in one go, and PutBack returns the events the system could not apply in that
 * frame. Reset also clears what the input system has already applied.
 */
#include "engine/input/InputFeed.h"

#include <cmath>
#include <mutex>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace dh {

namespace {
// The desktop front-end may feed from its event thread while a frame runs.
std::mutex& QueueLock() {
    // The lock and the queue are created on first use, so a feed during static initialisation
    // finds them ready.
    static std::mutex lock;
    return lock;
}
std::vector<InputEvent>& Queue() {
    static std::vector<InputEvent> queue;
    return queue;
}
void Push(InputEvent event) {
    std::lock_guard<std::mutex> guard(QueueLock());
    Queue().push_back(std::move(event));
}
InputEvent Finger(InputEvent::Kind kind, int id, Vector2 position) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.point = position;
    return e;
}
}  // namespace

void InputFeed::FingerDown(int id, Vector2 position) { Push(Finger(InputEvent::Kind::FingerDown, id, position)); }
void InputFeed::FingerMove(int id, Vector2 position) { Push(Finger(InputEvent::Kind::FingerMove, id, position)); }
void InputFeed::FingerUp(int id, Vector2 position) { Push(Finger(InputEvent::Kind::FingerUp, id, position)); }

void InputFeed::SetMouse(Vector2 position) {
    InputEvent e;
    e.kind = InputEvent::Kind::MousePosition;
    e.point = position;
    Push(std::move(e));
}

void InputFeed::SetMouseButton(int button, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseButton;
    e.id = button;
    e.down = down;
    Push(std::move(e));
}

void InputFeed::SetAxis(std::string_view name, float value) {
    InputEvent e;
    e.kind = InputEvent::Kind::Axis;
    e.axis = std::string(name);
    // A NaN from a broken device reads as a centred stick rather than poisoning the movement.
    e.value = std::isnan(value) ? 0.0f : (value < -1 ? -1.0f : (value > 1 ? 1.0f : value));
    Push(std::move(e));
}

void InputFeed::SetScreenSize(Vector2 size) {
    InputEvent e;
    e.kind = InputEvent::Kind::ScreenSize;
    e.point = size;
    Push(std::move(e));
}

void InputFeed::Reset() {
    {
        // The inner block releases the lock before the engine is touched; it guards the queue
        // alone.
        std::lock_guard<std::mutex> guard(QueueLock());
        Queue().clear();
    }
    if (!Engine::HasCurrent()) return;
    if (auto* system = Engine::Current().System<InputSystem>()) system->Clear();
}

std::vector<InputEvent> InputFeed::Take() {
    std::lock_guard<std::mutex> guard(QueueLock());
    // Swapping in an empty list under the lock means an event pushed meanwhile lands either in
    // this batch or in the next, never in both.
    return std::exchange(Queue(), {});
}

void InputFeed::PutBack(std::vector<InputEvent> events) {
    if (events.empty()) return;
    std::lock_guard<std::mutex> guard(QueueLock());
    auto& queue = Queue();
    // Newer events go behind the returned ones: putting back A, B while C is queued leaves A, B,
    // C.
    for (auto& e : queue) events.push_back(std::move(e));
    queue = std::move(events);
}

}  // namespace dh
