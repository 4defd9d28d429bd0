#pragma once
#include <optional>

#if !defined(__EMSCRIPTEN__)
#include <DetourPathCorridor.h>
#endif

#include "engine/math/Vector3.h"

namespace dh {

class BakedNavMesh;

// An agent's hold on the mesh: the polygon it stands on, and the corridor of polygons of its path
// (Detour keeps it, moving along the surface and trimming what is walked past). Knows nothing of
// speeds or time.
class NavAgentCore {
public:
    NavAgentCore();

    // Standing on this very mesh (a rebuilt mesh is another one).
    bool OnMesh(const BakedNavMesh* mesh, long generation) const {
        return placed_ && mesh_ == mesh && generation_ == generation;
    }
    bool Placed() const { return placed_; }
    // Stands on the mesh point nearest to `point` within the box of half size `extents`; false
    // (and off the mesh) when there is none.
    bool Place(const BakedNavMesh& mesh, long generation, Vector3 point, Vector3 extents, int areaMask);
    void Drop();

    // A path from where the agent stands to the mesh point nearest to target, or to the reachable
    // point nearest to that; its end, or nothing (and no path) when the target is off the mesh.
    std::optional<Vector3> Plan(Vector3 target, Vector3 extents);
    void ClearPath();
    bool HasPath() const { return placed_ && hasPath_; }

    Vector3 Position() const;
    // Length of the path along its corners from where the agent stands.
    float Remaining();
    // Walks `distance` along the corners (less at the end) and returns where the agent stands.
    Vector3 Advance(float distance);

#if defined(__EMSCRIPTEN__)
    ~NavAgentCore();
    NavAgentCore(const NavAgentCore&) = delete;
    NavAgentCore& operator=(const NavAgentCore&) = delete;
#endif

private:
#if defined(__EMSCRIPTEN__)
    int handle_;  // the corridor in the navigation module (nav/web/NavDetour.js)
#else
    int Corners(float* verts, int maxCorners);

    dtPathCorridor corridor_;
    dtQueryFilter filter_;
#endif
    const BakedNavMesh* mesh_ = nullptr;
    long generation_ = 0;
    bool placed_ = false;
    bool hasPath_ = false;
};

}  // namespace dh
