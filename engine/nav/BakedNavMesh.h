#pragma once
#include <memory>
#include <vector>

#include <cstdint>

#if defined(__EMSCRIPTEN__)
// In a browser Recast and Detour run as a WebAssembly module of their own (nav/web/NavDetour.js):
// the mesh and its query live in that module's memory and are known here by a handle.
#else
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#endif

#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"

namespace dh {

#if defined(__EMSCRIPTEN__)
using NavPolyRef = std::uint32_t;  // Detour's polygon reference, 32 bits in both builds
#else
using NavPolyRef = dtPolyRef;
#endif

// A built navigation mesh with its query object, and the polygons of each doorway. Polygon flags
// carry the area bits (low bits) and a lock bit that every filter of the game excludes.
class BakedNavMesh {
public:
    static constexpr unsigned short kAreaFlags = 0x7fff;
    static constexpr unsigned short kLockedFlag = 0x8000;

#if defined(__EMSCRIPTEN__)
    // Takes the mesh of the handle; doorwayPolygons[i] are the polygons of doorway i.
    BakedNavMesh(int handle, std::vector<std::vector<NavPolyRef>> doorwayPolygons);
    int Handle() const { return handle_; }
#else
    // Takes the mesh; doorwayPolygons[i] are the polygons of doorway i.
    BakedNavMesh(dtNavMesh* mesh, std::vector<std::vector<NavPolyRef>> doorwayPolygons);
#endif
    ~BakedNavMesh();
    BakedNavMesh(const BakedNavMesh&) = delete;
    BakedNavMesh& operator=(const BakedNavMesh&) = delete;

#if !defined(__EMSCRIPTEN__)
    dtNavMesh& Mesh() const { return *mesh_; }
    // One query object serves every agent: everything runs on the main thread.
    dtNavMeshQuery& Query() const { return *query_; }
    // A filter for the areas of the mask that leaves locked doorways out.
    static dtQueryFilter Filter(int areaMask);
#endif

    int PolygonCount() const;
    int DoorwayCount() const { return static_cast<int>(doorways_.size()); }
    const std::vector<NavPolyRef>& DoorwayPolygons(int doorway) const { return doorways_[doorway]; }
    void SetDoorwayLocked(int doorway, bool locked);

    bool SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit& hit) const;
#if !defined(__EMSCRIPTEN__)
    // The polygon nearest to the point within the box of half size `extents`, with the nearest
    // point on it; 0 when there is none.
    dtPolyRef Nearest(Vector3 point, Vector3 extents, const dtQueryFilter& filter, Vector3& nearest) const;
#endif

private:
#if defined(__EMSCRIPTEN__)
    int handle_;
#else
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
#endif
    std::vector<std::vector<NavPolyRef>> doorways_;
};

inline Vector3 FromDetour(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace dh
