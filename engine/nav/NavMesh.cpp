/*
 * Answers mesh questions for the current scene by fetching the current NavMeshSystem's mesh on
 * each call; no state is kept here. Without a system or a mesh, a call gives its empty answer
 * instead of failing. CalculatePath works in two stages: a search for the chain of polygons from
 * start to end, then a straight path pulled through that chain, which leaves just the corners.
 */
#include "engine/nav/NavMesh.h"

#include <vector>

#include "engine/nav/NavMeshSystem.h"

#if defined(__EMSCRIPTEN__)
#include "engine/nav/web/NavDetourBridge.h"
#else
#include <DetourNavMeshQuery.h>
#endif

namespace dh {

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit& hit) {
    const NavMeshSystem* system = NavMeshSystem::Current();
    const BakedNavMesh* mesh = system ? system->Mesh() : nullptr;
    if (!mesh) {
        hit = NavMeshHit{};
        hit.position = point;
        return false;
    }
    return mesh->SamplePosition(point, maxDistance, areaMask, hit);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, Vector3 extents, int areaMask, NavMeshPath& path) {
    // Cleared first, so that no corners of an earlier call survive an early return.
    path = NavMeshPath{};
    const NavMeshSystem* system = NavMeshSystem::Current();
    const BakedNavMesh* mesh = system ? system->Mesh() : nullptr;
    if (!mesh) return false;
#if defined(__EMSCRIPTEN__)
    // The same queries in the browser's navigation module (nav/web/NavDetour.js).
    constexpr int kMaxCorners = 256;
    std::vector<float> verts(kMaxCorners * 3);
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z}, half[3] = {extents.x, extents.y, extents.z};
    int complete = 0;
    int corners = dh_nav_path(mesh->Handle(), a, b, half, areaMask, verts.data(), kMaxCorners, &complete);
    path.complete = complete != 0;
    for (int i = 0; i < corners; ++i) path.corners.push_back(FromDetour(&verts[i * 3]));
    return !path.corners.empty();
#else
    const dtQueryFilter filter = BakedNavMesh::Filter(areaMask);
    Vector3 start, end;
    dtPolyRef startRef = mesh->Nearest(from, extents, filter, start);
    dtPolyRef endRef = mesh->Nearest(to, extents, filter, end);
    if (!startRef || !endRef) return false;

    constexpr int kMaxPolys = 2048;
    constexpr int kMaxCorners = 256;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int count = 0;
    dtNavMeshQuery& query = mesh->Query();
    // &start.x hands Detour three floats, so Vector3 must keep x, y and z side by side.
    dtStatus status = query.findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(), &count, kMaxPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // A search that cannot reach the end, or runs out of nodes, still succeeds with a path to the
    // nearest polygon it got to. Hence the path counts as complete only when it ends on the end's
    // polygon and carries no partial flag.
    path.complete = polys[count - 1] == endRef && !(status & DT_PARTIAL_RESULT);
    // A partial path ends on the reachable polygon nearest to the target.
    if (polys[count - 1] != endRef) query.closestPointOnPoly(polys[count - 1], &end.x, &end.x, nullptr);

    std::vector<float> verts(kMaxCorners * 3);
    int corners = 0;
    // The start is itself a corner, so an unobstructed walk gives two corners, start and end.
    query.findStraightPath(&start.x, &end.x, polys.data(), count, verts.data(), nullptr, nullptr, &corners,
                           kMaxCorners);
    for (int i = 0; i < corners; ++i) path.corners.push_back(FromDetour(&verts[i * 3]));
    return !path.corners.empty();
#endif
}

int NavMesh::PolygonCount() {
    const NavMeshSystem* system = NavMeshSystem::Current();
    const BakedNavMesh* mesh = system ? system->Mesh() : nullptr;
    return mesh ? mesh->PolygonCount() : 0;
}

}  // namespace dh
