#include "Scripts/Player/JoyStickScr.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/UIRect.h"

namespace dh {

void JoyStickScr::Start() {
    joystickBG = GetComponent<Image>();
    joystickBG.SetFieldName("joystickBG");
    const auto& children = transform->Children();
    joystick = children.empty() ? nullptr : children.front()->gameObject->GetComponent<Image>();
    joystick.SetFieldName("joystick");
}

// A press moves the knob exactly as a drag does.
void JoyStickScr::OnPointerDown(const PointerEventData& event) { OnDrag(event); }

void JoyStickScr::OnDrag(const PointerEventData& event) {
    // Only an element with a rectangle can place the point inside itself.
    const UIRect* rect = joystickBG->GetComponent<UIRect>();
    if (!rect || rect->size.x == 0 || rect->size.y == 0) return;
    Vector2 local = rect->ScreenToLocal(event.position, Input::ScreenSize());
    // The pivot is the centre, so the edges read +-1.
    Vector2 v(local.x / rect->size.x * 2, local.y / rect->size.y * 2);
    if (v.Magnitude() > 1) v = v.Normalized();
    inputVector = v;
    PlaceKnob({inputVector.x * rect->size.x / 2, inputVector.y * rect->size.y / 2});
}

void JoyStickScr::OnPointerUp(const PointerEventData&) {
    inputVector = Vector2::Zero();
    PlaceKnob(Vector2::Zero());
}

void JoyStickScr::PlaceKnob(Vector2 local) {
    Vector3& position = joystick->transform->localPosition;
    position.x = local.x;
    position.y = local.y;
}

float JoyStickScr::Horizontal() const { return inputVector.x != 0 ? inputVector.x : Input::GetAxis("Horizontal"); }

float JoyStickScr::Vertical() const { return inputVector.y != 0 ? inputVector.y : Input::GetAxis("Vertical"); }

// Horizontal and Vertical are left out: scene controls and the console cannot receive a value.
const ComponentType<JoyStickScr> joyStickScrType{"JoyStickScr", {Field("inputVector", &JoyStickScr::inputVector)}};

}  // namespace dh
