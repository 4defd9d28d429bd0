#pragma once
#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The alternative joystick: a background image on this object (with its UIRect) and a knob, the
// first child. A press or drag puts the knob under the finger within the ellipse inscribed in the
// background; releasing centres it. Where the stick rests, the virtual axes stand in.
class JoyStickScr : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Vector2 inputVector{0, 0};  // each part in [-1, 1], length at most 1

    void Start() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    // The stick's value, or the virtual axis "Horizontal" / "Vertical" where that value is 0.
    float Horizontal() const;
    float Vertical() const;

private:
    void PlaceKnob(Vector2 local);

    Ref<Image> joystickBG;
    Ref<Image> joystick;
};

}  // namespace dh
