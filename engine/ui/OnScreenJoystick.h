#pragma once
#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Vector2.h"

namespace dh {

// The fixed on-screen joystick: a background element (this object, with a UIRect) and a handle
// (its first child). A finger pressed on the background drags the handle; the axes are the handle's
// offset divided by the background's half size, limited to length 1, with the dead zone applied
// (a smaller magnitude reads 0). Releasing the finger centres the handle; so does hiding the stick,
// which reads 0 while hidden and needs a new touch once shown again.
class OnScreenJoystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float handleRange = 1;  // how far the handle travels, in background half sizes
    float deadZone = 0;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

private:
    void Follow(Vector2 pointer);
    void PlaceHandle(Vector2 local);

    Vector2 input_{0, 0};
};

}  // namespace dh
