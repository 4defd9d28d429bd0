#pragma once
#include "Scripts/Player/FixedTouchField.h"
#include "engine/core/Component.h"
#include "engine/ui/OnScreenJoystick.h"

namespace dh {

// The alternative rig: hands the joystick's direction and the look area's drag to the
// RigidbodyWalker on the same object every frame.
class PlayerTransform : public Component {
public:
    Ref<OnScreenJoystick> moveJoystick;
    Ref<FixedTouchField> TouchField;

    void Update() override;
};

}  // namespace dh
