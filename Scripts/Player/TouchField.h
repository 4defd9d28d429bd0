#pragma once
#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Vector2.h"

namespace dh {

// A look area: an interface element that a finger presses and then drags over. It takes only the
// press and the release; while pressed it follows the finger through the frame's touch list and
// reports how far it moved since the previous frame. TouchField and FixedTouchField both behave
// exactly like this and differ only in which rig finds them.
class TouchArea : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Vector2 TouchDist{0, 0};   // finger movement since the previous frame, screen pixels; zero while released
    Vector2 PointerOld{0, 0};  // finger position in the previous frame, screen pixels
    bool Pressed = false;

    void Update() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    int PointerId = 0;  // pointer identifier of the press
};

// The look area of the floors' player rig.
class TouchField : public TouchArea {};

}  // namespace dh
