#pragma once
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Vector2.h"

namespace dh {

class GameObject;
class Scene;

// What one pointer did this frame.
struct PointerChange {
    enum class Kind { Down, Drag, Up };
    int pointerId = -1;
    Kind kind = Kind::Down;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
};

// Hands the frame's pointer changes to the UI elements. A pointer that goes down on an element
// stays with that element until it is released, so a drag that leaves the element keeps
// steering it. Buttons are pressed by a down and an up on the same button. An element that is
// hidden while it holds a pointer is released at the next dispatch: it gets the up then and no
// later event of that finger, so a stick hidden under a finger stops and stays still until it is
// touched again.
class PointerDispatcher {
public:
    void Dispatch(Scene& scene, const std::vector<PointerChange>& changes, Vector2 screenSize);
    // Drops every captured pointer without telling the elements (a scene going away).
    void Clear() { captures_.clear(); }

    // The object that would take a pointer going down at the point: the topmost element under it
    // that handles pointer events, or nullptr.
    static GameObject* HitTest(const Scene& scene, Vector2 point, Vector2 screenSize);
    // The object itself takes pointer events (a button, a look area, a stick), or an element of
    // it passes them on to a parent that does.
    static bool IsHandler(GameObject& object);
    // The object holding the pointer, or nullptr.
    GameObject* CaptureOf(int pointerId) const;

private:
    struct Capture {
        Ref<GameObject> target;
        Vector2 pressPosition;
    };
    void ReleaseHidden();
    void Down(Scene& scene, const PointerChange& change, Vector2 screenSize);
    void Drag(const PointerChange& change);
    void Up(Scene& scene, const PointerChange& change, Vector2 screenSize);

    std::map<int, Capture> captures_;
};

}  // namespace dh
