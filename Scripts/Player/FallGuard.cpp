/*
 * Keeps the last place a body stood on while grounded, and measures later airborne positions
 * against it.
 */
#include "Scripts/Player/FallGuard.h"

#include <cstdio>

#include "engine/core/Services.h"
#include "engine/core/Transform.h"

namespace dh {

namespace {

std::string Where(Vector3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

}  // namespace

bool FallGuard::AfterMove(Transform& body, bool grounded, const std::string& who) {
    Vector3 at = body.Position();
    if (grounded) {
        lastStood_ = at;
        return false;
    }
    // The empty test must come first, as the next one dereferences the place. Last stood at y = 2,
    // a body is put back from y = -1 downwards.
    if (!lastStood_ || at.y > lastStood_->y - kDrop) return false;
    Log::Write(who + " fell below the floor at " + Where(at) + "; put back where it last stood, " + Where(*lastStood_));
    body.SetPosition(*lastStood_);
    return true;
}

}  // namespace dh
