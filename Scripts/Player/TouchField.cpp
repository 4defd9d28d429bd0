#include "Scripts/Player/TouchField.h"

#include "engine/input/Input.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void TouchArea::Update() {
    if (!Pressed) {
        TouchDist = Vector2::Zero();
        return;
    }
    // Follow the finger that made the press, found by its finger identifier: the list's order
    // shifts when another finger lifts, so a place in the list would jump to the other thumb. A
    // mouse press (-1), or a finger no longer in the list, follows the mouse instead.
    Vector2 now = Input::mousePosition();
    for (const Touch& touch : Input::touches()) {
        if (touch.fingerId == PointerId) {
            now = touch.position;
            break;
        }
    }
    TouchDist = now - PointerOld;
    PointerOld = now;
}

void TouchArea::OnPointerDown(const PointerEventData& event) {
    Pressed = true;
    PointerId = event.pointerId;
    PointerOld = event.position;
}

void TouchArea::OnPointerUp(const PointerEventData&) { Pressed = false; }

const ComponentType<TouchField> touchFieldType{
    "TouchField",
    {Field("TouchDist", &TouchField::TouchDist), Field("PointerOld", &TouchField::PointerOld),
     Field("Pressed", &TouchField::Pressed)}};

}  // namespace dh
