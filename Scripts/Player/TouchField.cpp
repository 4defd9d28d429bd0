#include "Scripts/Player/TouchField.h"

#include "engine/input/Input.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void TouchArea::Update() {
    if (!Pressed) {
        TouchDist = Vector2::Zero();
        return;
    }
    // The press's identifier picks the finger by its place in the touch list; a mouse (-1), or an
    // identifier past the end of the list, follows the mouse instead.
    Vector2 now = PointerId >= 0 && PointerId < Input::touchCount() ? Input::GetTouch(PointerId).position
                                                                    : Input::mousePosition();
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
