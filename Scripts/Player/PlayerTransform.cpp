/*
 * Copies the two touch inputs into the walker's public axes and moves nothing itself; the walker
 * turns them into motion in its own Update.
 */
#include "Scripts/Player/PlayerTransform.h"

#include <stdexcept>

#include "Scripts/Player/RigidbodyWalker.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void PlayerTransform::Update() {
    RigidbodyWalker* walker = GetComponent<RigidbodyWalker>();
    if (!walker) throw std::runtime_error("PlayerTransform needs a RigidbodyWalker on its own object");
    walker->RunAxis = moveJoystick->Direction();
    // TouchDist is already one frame's movement, so it is passed on without frame time.
    walker->lookSettings.LookAxis = TouchField->TouchDist;
}

const ComponentType<PlayerTransform> playerTransformType{
    "PlayerTransform",
    {Field("moveJoystick", &PlayerTransform::moveJoystick), Field("TouchField", &PlayerTransform::TouchField)}};

}  // namespace dh
