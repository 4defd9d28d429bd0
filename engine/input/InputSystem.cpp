#include "engine/input/InputSystem.h"

#include <algorithm>
#include <set>
#include <utility>

namespace dh {

namespace {
const RegisterSystem<InputSystem> inputSystemRegistration(0);

bool LeftButton(const InputState& state) {
    auto it = state.mouseButtons.find(0);
    return it != state.mouseButtons.end() && it->second;
}
}  // namespace

void InputSystem::BeginFrame(Scene& scene) {
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    for (Finger& f : fingers_) {
        f.began = false;
        f.positionAtFrameStart = f.position;
    }
    buttonsChanged_.clear();
    mouseAtFrameStart_ = state_.mousePosition;
    leftAtFrameStart_ = LeftButton(state_);

    InputFeed::PutBack(Apply(InputFeed::Take()));
    BuildTouches();
    pointers_.Dispatch(scene, PointerChanges(), state_.screenSize);
}

void InputSystem::Clear() {
    state_ = InputState{};
    fingers_.clear();
    buttonsChanged_.clear();
    mouseAtFrameStart_ = Vector2::Zero();
    mouseAtPress_ = Vector2::Zero();
    leftAtFrameStart_ = false;
    pointers_.Clear();
}

std::vector<InputEvent> InputSystem::Apply(std::vector<InputEvent> events) {
    // A frame shows one phase per finger and one change per button. An event that would need a
    // second one waits for the next frame, and so does everything after it on the same finger (or
    // the mouse), so that their order is kept.
    std::vector<InputEvent> later;
    std::set<int> waitingFingers;
    bool mouseWaits = false;
    for (auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::FingerDown:
            case InputEvent::Kind::FingerMove:
            case InputEvent::Kind::FingerUp:
                if (waitingFingers.contains(e.id) || !ApplyFinger(e)) {
                    waitingFingers.insert(e.id);
                    later.push_back(std::move(e));
                }
                break;
            case InputEvent::Kind::MousePosition:
            case InputEvent::Kind::MouseButton:
                if (mouseWaits || !ApplyMouse(e)) {
                    mouseWaits = true;
                    later.push_back(std::move(e));
                }
                break;
            case InputEvent::Kind::Axis:
                state_.axes[e.axis] = e.value;
                break;
            case InputEvent::Kind::ScreenSize:
                // A minimised window reports an empty size; the layout keeps the last real one.
                if (e.point.x > 0 && e.point.y > 0) state_.screenSize = e.point;
                break;
        }
    }
    return later;
}

bool InputSystem::ApplyFinger(const InputEvent& e) {
    Finger* f = FindFinger(e.id);
    switch (e.kind) {
        case InputEvent::Kind::FingerDown:
            if (!f) {
                fingers_.push_back({e.id, e.point, e.point, e.point, true, false});
                return true;
            }
            if (f->ended) return false;  // lifted this frame: the new touch begins next frame
            f->position = e.point;       // a repeated down of a held finger is only a move
            return true;
        case InputEvent::Kind::FingerMove:
            if (f && !f->ended) f->position = e.point;
            return true;
        case InputEvent::Kind::FingerUp:
            if (!f || f->ended) return true;
            if (f->began) return false;  // a tap within one frame: Began now, Ended next frame
            f->position = e.point;
            f->ended = true;
            return true;
        default:
            return true;
    }
}

bool InputSystem::ApplyMouse(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::MousePosition) {
        state_.mousePosition = e.point;
        return true;
    }
    bool& down = state_.mouseButtons[e.id];
    if (down == e.down) return true;
    if (buttonsChanged_.contains(e.id)) return false;
    down = e.down;
    buttonsChanged_.insert(e.id);
    if (e.id == 0 && down) mouseAtPress_ = state_.mousePosition;
    return true;
}

InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void InputSystem::BuildTouches() {
    state_.touches.clear();
    for (const Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.began ? Vector2::Zero() : f.position - f.positionAtFrameStart;
        if (f.began)
            t.phase = TouchPhase::Began;
        else if (f.ended)
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition == Vector2::Zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        state_.touches.push_back(t);
    }
}

namespace {
// A pointer that went down and moved within one frame goes down where it was pressed and then
// drags, so the element under the press takes it.
void AddPress(std::vector<PointerChange>& changes, int id, Vector2 pressedAt, Vector2 now) {
    changes.push_back({id, PointerChange::Kind::Down, pressedAt, Vector2::Zero()});
    if (now != pressedAt) changes.push_back({id, PointerChange::Kind::Drag, now, now - pressedAt});
}
}  // namespace

std::vector<PointerChange> InputSystem::PointerChanges() const {
    std::vector<PointerChange> changes;
    for (const Finger& f : fingers_) {
        if (f.began)
            AddPress(changes, f.id, f.downPosition, f.position);
        else if (f.ended)
            changes.push_back({f.id, PointerChange::Kind::Up, f.position, f.position - f.positionAtFrameStart});
        else if (f.position != f.positionAtFrameStart)
            changes.push_back({f.id, PointerChange::Kind::Drag, f.position, f.position - f.positionAtFrameStart});
    }
    // The left mouse button is the pointer -1.
    bool left = LeftButton(state_);
    Vector2 mouse = state_.mousePosition;
    if (left && !leftAtFrameStart_)
        AddPress(changes, -1, mouseAtPress_, mouse);
    else if (left && mouse != mouseAtFrameStart_)
        changes.push_back({-1, PointerChange::Kind::Drag, mouse, mouse - mouseAtFrameStart_});
    else if (!left && leftAtFrameStart_)
        changes.push_back({-1, PointerChange::Kind::Up, mouse, mouse - mouseAtFrameStart_});
    return changes;
}

}  // namespace dh
