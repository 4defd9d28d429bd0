/*
 * Re-aims its object at the player's current world position each frame, whichever of the two has
 * moved.
 */
#include "Scripts/Player/PointerScr.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void PointerScr::Update() { transform->LookAt(player->transform.Position()); }

const ComponentType<PointerScr> pointerScrType{"PointerScr", {Field("player", &PointerScr::player)}};

}  // namespace dh
