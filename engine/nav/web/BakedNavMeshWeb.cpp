/*
 * Implements the baked mesh as a handle to a mesh kept behind the JavaScript bridge. The object
 * owns that handle and frees it on destruction; on this side it keeps the polygon refs of each
 * doorway, so that locking can reach them.
 */
#include "engine/nav/BakedNavMesh.h"

#include "engine/nav/web/NavDetourBridge.h"

namespace dh {

BakedNavMesh::BakedNavMesh(int handle, std::vector<std::vector<NavPolyRef>> doorwayPolygons)
    : handle_(handle), doorways_(std::move(doorwayPolygons)) {}

BakedNavMesh::~BakedNavMesh() { dh_nav_free(handle_); }

int BakedNavMesh::PolygonCount() const { return dh_nav_polygon_count(handle_); }

void BakedNavMesh::SetDoorwayLocked(int doorway, bool locked) {
    for (NavPolyRef ref : doorways_[doorway]) {
        unsigned int flags = dh_nav_get_flags(handle_, ref);
        // Only the lock bit changes, so the area bits that SamplePosition reports survive.
        flags = locked ? (flags | kLockedFlag) : (flags & ~static_cast<unsigned int>(kLockedFlag));
        dh_nav_set_flags(handle_, ref, flags);
    }
}

bool BakedNavMesh::SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    hit.position = point;
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(maxDistance > 0)) return false;
    // The box search finds the polygon nearest to the point; the ball of maxDistance decides.
    const float at[3] = {point.x, point.y, point.z};
    const float half[3] = {maxDistance, maxDistance, maxDistance};
    float found[3];
    NavPolyRef ref = dh_nav_nearest(handle_, at, half, areaMask, found);
    if (!ref) return false;
    Vector3 nearest = FromDetour(found);
    float distance = Vector3::Distance(point, nearest);
    // The box reaches past the ball at its corners: with maxDistance 1, a point 0.9 away on both x
    // and z is found but lies about 1.27 off, so it is refused.
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.distance = distance;
    hit.mask = static_cast<int>(dh_nav_get_flags(handle_, ref) & kAreaFlags);
    hit.hit = true;
    return true;
}

}  // namespace dh
