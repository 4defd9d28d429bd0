/*
 * Passes a component's routine calls to its object's scene and derives its active state and
 * message label from that owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

// Needs a running engine, since Engine::Current throws without one, and an owner already in a
// scene.
void Component::StartRoutine(Routine routine) {
    Engine& engine = Engine::Current();
    gameObject->scene()->StartRoutine(*this, std::move(routine), engine.time.time, engine.time.frameCount);
}

void Component::StopAllRoutines() {
    if (gameObject->scene()) gameObject->scene()->StopRoutines(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled && gameObject->activeInHierarchy(); }

std::string Component::Describe() const {
    return std::string(type_ ? type_->name : std::string("component")) + " on " + gameObject->Path();
}

}  // namespace dh
