#pragma once
#include "engine/math/Vector2.h"

namespace dh {

// A pointer (finger or mouse) event delivered to the topmost UI element under the pointer that
// handles it. The element that took the down event also gets the drags and the up event of
// that pointer, wherever it goes.
struct PointerEventData {
    int pointerId = -1;     // the finger id; -1 for the left mouse button
    Vector2 position{0, 0};  // screen pixels, origin lower-left
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
};

// Components implement the events they handle.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

}  // namespace dh
