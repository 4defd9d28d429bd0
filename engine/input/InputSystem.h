#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/PointerDispatch.h"

namespace dh {

// The input of the current frame, as Input:: reads it.
struct InputState {
    std::vector<Touch> touches;
    Vector2 mousePosition{0, 0};
    std::map<int, bool> mouseButtons;
    std::map<std::string, float, std::less<>> axes;
    Vector2 screenSize{1920, 1080};
};

// Turns the fed events into the frame's input at the start of every frame, then hands the
// pointer changes to the UI.
class InputSystem : public EngineSystem {
public:
    void BeginFrame(Scene& scene) override;
    void OnSceneUnloading(Scene&) override { pointers_.Clear(); }

    const InputState& State() const { return state_; }
    const PointerDispatcher& Pointers() const { return pointers_; }
    // Forgets all fingers, buttons, axes and captures; the screen size returns to its default.
    void Clear();

private:
    struct Finger {
        int id;
        Vector2 position;
        Vector2 positionAtFrameStart;
        Vector2 downPosition;
        bool began;
        bool ended;
    };
    // Applies the events that fit this frame; returns the ones that must wait for the next.
    std::vector<InputEvent> Apply(std::vector<InputEvent> events);
    bool ApplyFinger(const InputEvent& e);
    bool ApplyMouse(const InputEvent& e);
    Finger* FindFinger(int id);
    void BuildTouches();
    std::vector<PointerChange> PointerChanges() const;

    InputState state_;
    std::vector<Finger> fingers_;  // in the order they went down
    std::set<int> buttonsChanged_;  // buttons that already changed this frame
    Vector2 mouseAtFrameStart_{0, 0};
    Vector2 mouseAtPress_{0, 0};
    bool leftAtFrameStart_ = false;
    PointerDispatcher pointers_;
};

}  // namespace dh
