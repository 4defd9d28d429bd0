/*
 * Turns the two axis inputs into a step and a turn once a frame. The step uses the body's own
 * right and forward axes, the yaw turns the body, and the pitch goes to the camera alone, so
 * looking up or down never tilts the walk.
 */
#include "Scripts/Player/RigidbodyWalker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

constexpr float kPitchLimit = 80;

// The look axis sits in a nested settings block, so it is registered by hand under its dotted name.
FieldInfo LookAxisField() {
    // Static, so the fromJson lambda can use it without a capture after this function has
    // returned.
    static const std::string name = "lookSettings.LookAxis";
    FieldInfo f;
    f.name = name;
    f.kind = [] { return FieldTraits<Vector2>::Kind(); };
    f.fromJson = [](Component& c, const Json& j, LoadContext& ctx) {
        FieldTraits<Vector2>::FromJson(static_cast<RigidbodyWalker&>(c).lookSettings.LookAxis, j, ctx, name);
    };
    f.toString = [](const Component& c) {
        return FieldTraits<Vector2>::ToString(static_cast<const RigidbodyWalker&>(c).lookSettings.LookAxis);
    };
    f.bind = [](Component&) {};
    return f;
}

}  // namespace

// Walks along the heading of the frame before it turns, like the floors' rig.
void RigidbodyWalker::Update() {
    float dt = Time::DeltaTime();
    // Full forward at speed 4 and a frame of 0.02 s gives 4 * 0.02 = 0.08 units.
    Vector3 motion = (transform->Right() * RunAxis.x + transform->Forward() * RunAxis.y) * forwardSpeed * dt;
    if (CharacterController* controller = GetComponent<CharacterController>()) controller->Move(motion);
    else transform->Translate(motion, Space::World);

    // No frame time here, since the axis is a per-frame delta: 50 units at 0.2 turn 10 degrees.
    Vector2 look = lookSettings.LookAxis * lookSensitivity;
    transform->Rotate(Vector3::Up(), look.x, Space::Self);
    if (GameObject* camera = cam.TryGet()) {
        // The pitch is accumulated in its own field and clamped there: from 75, a look.y of -10
        // gives 85, held at 80.
        pitch_ = Mathf::Clamp(pitch_ - look.y, -kPitchLimit, kPitchLimit);
        camera->transform.localRotation = Quaternion::Euler(pitch_, 0, 0);
    }
}

const ComponentType<RigidbodyWalker> rigidbodyWalkerType{
    "RigidbodyWalker",
    {Field("RunAxis", &RigidbodyWalker::RunAxis), LookAxisField(), Field("forwardSpeed", &RigidbodyWalker::forwardSpeed),
     Field("lookSensitivity", &RigidbodyWalker::lookSensitivity), Field("cam", &RigidbodyWalker::cam)}};

}  // namespace dh
