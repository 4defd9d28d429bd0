/*
 * Turns pointer events on the background into two axes and moves the handle to match. Press and
 * drag both go through Follow, which works from the pointer's absolute position, so one event does
 * not depend on the last. Release clears input_ and centres the handle.
 */
#include "engine/ui/OnScreenJoystick.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/UIRect.h"

namespace dh {

namespace {

float DivideOrZero(float a, float b) { return b == 0 ? 0 : a / b; }

// Only Follow asks for the background, so a missing UIRect shows at the first press or drag, not
// at release.
const UIRect& BackgroundOf(const OnScreenJoystick& joystick) {
    const UIRect* rect = joystick.GetComponent<UIRect>();
    if (!rect) throw std::runtime_error("the joystick's object has no UIRect to be its background");
    return *rect;
}

}  // namespace

// A hidden stick reads still at once, even in the frame it was hidden, before the dispatcher
// releases its finger.
float OnScreenJoystick::Horizontal() const { return gameObject->activeInHierarchy() ? input_.x : 0; }
float OnScreenJoystick::Vertical() const { return gameObject->activeInHierarchy() ? input_.y : 0; }

void OnScreenJoystick::OnPointerDown(const PointerEventData& event) { Follow(event.position); }
void OnScreenJoystick::OnDrag(const PointerEventData& event) { Follow(event.position); }

void OnScreenJoystick::OnPointerUp(const PointerEventData&) {
    input_ = Vector2::Zero();
    PlaceHandle(Vector2::Zero());
}

void OnScreenJoystick::Follow(Vector2 pointer) {
    const UIRect& background = BackgroundOf(*this);
    UIRect::ScreenRect onScreen = background.OnScreen(Input::ScreenSize());
    Vector2 half = onScreen.Size() * 0.5f;
    Vector2 offset = pointer - onScreen.Center();
    // On a background 200 pixels wide centred at x 150, a pointer at x 200 gives 50 / 100 = 0.5; a
    // background without width gives 0.
    Vector2 v(DivideOrZero(offset.x, half.x), DivideOrZero(offset.y, half.y));
    // A corner such as (1, 1) becomes about (0.71, 0.71). The dead zone cuts without rescaling: at
    // 0.2, a length of 0.1 reads 0 and 0.5 stays 0.5.
    if (v.SqrMagnitude() > 1) v = v.Normalized();
    if (v.Magnitude() < deadZone) v = Vector2::Zero();
    input_ = v;
    // The handle is laid out in reference pixels, so it follows the background's size as drawn.
    Vector2 halfSize(background.size.x * transform->localScale.x * 0.5f,
                     background.size.y * transform->localScale.y * 0.5f);
    // handleRange changes the handle's travel alone; the axes are already stored.
    PlaceHandle(Vector2(v.x * halfSize.x, v.y * halfSize.y) * handleRange);
}

void OnScreenJoystick::PlaceHandle(Vector2 local) {
    const auto& children = transform->Children();
    // Without a child there is no handle to move, and the axes still work.
    if (children.empty()) return;
    Vector3& position = children.front()->localPosition;
    position.x = local.x;
    position.y = local.y;
}

const ComponentType<OnScreenJoystick> onScreenJoystickType{
    "OnScreenJoystick",
    {Field("handleRange", &OnScreenJoystick::handleRange), Field("deadZone", &OnScreenJoystick::deadZone)}};

}  // namespace dh
