#pragma once
#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"

namespace dh {

// A built navigation mesh with its query object, and the polygons of each doorway. Polygon flags
// carry the area bits (low bits) and a lock bit that every filter of the game excludes.
class BakedNavMesh {
public:
    static constexpr unsigned short kAreaFlags = 0x7fff;
    static constexpr unsigned short kLockedFlag = 0x8000;

    // Takes the mesh; doorwayPolygons[i] are the polygons of doorway i.
    BakedNavMesh(dtNavMesh* mesh, std::vector<std::vector<dtPolyRef>> doorwayPolygons);
    ~BakedNavMesh();
    BakedNavMesh(const BakedNavMesh&) = delete;
    BakedNavMesh& operator=(const BakedNavMesh&) = delete;

    dtNavMesh& Mesh() const { return *mesh_; }
    // One query object serves every agent: everything runs on the main thread.
    dtNavMeshQuery& Query() const { return *query_; }
    // A filter for the areas of the mask that leaves locked doorways out.
    static dtQueryFilter Filter(int areaMask);

    int PolygonCount() const;
    int DoorwayCount() const { return static_cast<int>(doorways_.size()); }
    const std::vector<dtPolyRef>& DoorwayPolygons(int doorway) const { return doorways_[doorway]; }
    void SetDoorwayLocked(int doorway, bool locked);

    bool SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit& hit) const;
    // The polygon nearest to the point within the box of half size `extents`, with the nearest
    // point on it; 0 when there is none.
    dtPolyRef Nearest(Vector3 point, Vector3 extents, const dtQueryFilter& filter, Vector3& nearest) const;

private:
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    std::vector<std::vector<dtPolyRef>> doorways_;
};

inline Vector3 FromDetour(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace dh
