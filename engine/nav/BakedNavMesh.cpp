/*
 * Owns a finished Detour mesh with the query that searches it, and answers point lookups on it.
 * Locking works through polygon flags: SetDoorwayLocked sets a bit that Filter excludes, so
 * searches made with such a filter pass over those polygons without a rebuild. Corridors that
 * already exist are not touched by it, so their agents have to plan again.
 */
#include "engine/nav/BakedNavMesh.h"

#include <cmath>
#include <stdexcept>

namespace dh {

namespace {
// Enough for the longest path across a floor; the search gives up (with a partial path) beyond.
constexpr int kQueryNodes = 4096;
}  // namespace

BakedNavMesh::BakedNavMesh(dtNavMesh* mesh, std::vector<std::vector<dtPolyRef>> doorwayPolygons)
    : mesh_(mesh), query_(dtAllocNavMeshQuery()), doorways_(std::move(doorwayPolygons)) {
    // The destructor does not run when a constructor throws, so both objects are freed here; the
    // mesh is taken over even on failure.
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
        throw std::runtime_error("the navigation query could not be set up");
    }
}

BakedNavMesh::~BakedNavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

dtQueryFilter BakedNavMesh::Filter(int areaMask) {
    dtQueryFilter filter;
    // The mask drops the lock bit: AllAreas (-1) becomes 0x7fff. An areaMask of 0 matches no
    // polygon.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask) & kAreaFlags);
    filter.setExcludeFlags(kLockedFlag);
    return filter;
}

int BakedNavMesh::PolygonCount() const {
    int count = 0;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

void BakedNavMesh::SetDoorwayLocked(int doorway, bool locked) {
    for (dtPolyRef ref : doorways_[doorway]) {
        unsigned short flags = 0;
        mesh_->getPolyFlags(ref, &flags);
        flags = locked ? (flags | kLockedFlag) : (flags & ~kLockedFlag);
        mesh_->setPolyFlags(ref, flags);
    }
}

dtPolyRef BakedNavMesh::Nearest(Vector3 point, Vector3 extents, const dtQueryFilter& filter, Vector3& nearest) const {
    const float center[3] = {point.x, point.y, point.z};
    const float half[3] = {extents.x, extents.y, extents.z};
    dtPolyRef ref = 0;
    float found[3] = {point.x, point.y, point.z};
    // Detour can report success with reference 0 when the box holds no polygon, hence the second
    // test; `nearest` is then left unwritten.
    if (dtStatusFailed(query_->findNearestPoly(center, half, &filter, &ref, found)) || !ref) return 0;
    nearest = FromDetour(found);
    return ref;
}

bool BakedNavMesh::SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    hit.position = point;
    if (!(maxDistance > 0)) return false;
    // The box search finds the polygon nearest to the point; the ball of maxDistance decides.
    Vector3 nearest;
    dtPolyRef ref = Nearest(point, {maxDistance, maxDistance, maxDistance}, Filter(areaMask), nearest);
    if (!ref) return false;
    float distance = Vector3::Distance(point, nearest);
    // The box reaches beyond the ball: with maxDistance 1, a mesh point 0.9 away along both x and
    // z is in the box, but about 1.27 from the point.
    if (distance > maxDistance) return false;
    unsigned short flags = 0;
    mesh_->getPolyFlags(ref, &flags);
    hit.position = nearest;
    hit.distance = distance;
    hit.mask = flags & kAreaFlags;
    hit.hit = true;
    return true;
}

}  // namespace dh
