#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace dh {

// The body tests of the proximity prompts: which bodies in a trigger volume count. The player's
// body is both named and tagged "Player"; the Doctor passes only the "any" test.
namespace prompt {

inline bool ByName(const Collider& body) { return body.gameObject->name == "Player"; }
inline bool ByTag(const Collider& body) { return body.gameObject->tag == "Player"; }
inline bool Any(const Collider&) { return true; }

}  // namespace prompt
}  // namespace dh
