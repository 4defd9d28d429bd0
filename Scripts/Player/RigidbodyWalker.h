#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace dh {

// A first-person walker driven by two axis inputs instead of keys and a mouse: `RunAxis` walks
// (x sideways, y forward, each in [-1, 1]) and `lookSettings.LookAxis`, a per-frame delta, turns
// the body about its up axis and pitches the `cam` child. The body moves with its own character
// controller when it has one, and by its transform otherwise.
class RigidbodyWalker : public Component {
public:
    struct LookSettings {
        Vector2 LookAxis{0, 0};
    };

    Vector2 RunAxis{0, 0};
    LookSettings lookSettings;
    float forwardSpeed = 4;        // units per second at full deflection
    float lookSensitivity = 0.2f;  // degrees per unit of LookAxis
    Ref<GameObject> cam;           // pitches; without one the walker only yaws

    void Update() override;

private:
    float pitch_ = 0;  // degrees, negative looks up
};

}  // namespace dh
