#pragma once
#include <optional>
#include <string>

#include "engine/math/Vector3.h"

namespace dh {

class Transform;

// The player's safety net. A floor with a hole in it, or a body pushed through a slab, is a fault
// of the scene; the player must not fall for ever because of it. After the frame's moves, a body
// more than `kDrop` below the place it last stood on, and standing on nothing, is put back there
// with one log line. A body that never stood anywhere has no place to go back to and is left alone.
class FallGuard {
public:
    static constexpr float kDrop = 3.0f;  // no floor of the house has a drop this deep inside it

    // True when the body was put back (the caller stops its fall).
    bool AfterMove(Transform& body, bool grounded, const std::string& who);

private:
    std::optional<Vector3> lastStood_;
};

}  // namespace dh
