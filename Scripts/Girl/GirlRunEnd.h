#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace dh::girl {

// A girl's run ends in a volume whose object is named so; the name is compared, not the tag.
inline bool IsRunEnd(const Collider& volume) { return volume.gameObject->name == "GirlDelete"; }

}  // namespace dh::girl
