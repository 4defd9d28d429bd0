/*
 * Keeps an agent's place and path in a Detour path corridor, and measures and moves along it.
 * Place must succeed before Plan can find anything; Plan fills the corridor, Remaining adds up the
 * distances between its corners, and Advance walks them. Place also stores the filter that the
 * later searches use, so a new area mask takes effect only at the next Place.
 */
#include "engine/nav/NavAgentCore.h"

#include <DetourCommon.h>

#include "engine/nav/BakedNavMesh.h"

namespace dh {

namespace {
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 128;
}  // namespace

NavAgentCore::NavAgentCore() { corridor_.init(kMaxPath); }

bool NavAgentCore::Place(const BakedNavMesh& mesh, long generation, Vector3 point, Vector3 extents, int areaMask) {
    Drop();
    filter_ = BakedNavMesh::Filter(areaMask);
    Vector3 nearest;
    dtPolyRef ref = mesh.Nearest(point, extents, filter_, nearest);
    if (!ref) return false;
    const float at[3] = {nearest.x, nearest.y, nearest.z};
    corridor_.reset(ref, at);
    // Only a pointer is kept, so the mesh has to outlive the placement.
    mesh_ = &mesh;
    generation_ = generation;
    placed_ = true;
    return true;
}

void NavAgentCore::Drop() {
    placed_ = false;
    hasPath_ = false;
    mesh_ = nullptr;
}

std::optional<Vector3> NavAgentCore::Plan(Vector3 target, Vector3 extents) {
    ClearPath();
    if (!placed_) return std::nullopt;
    Vector3 end;
    dtPolyRef endRef = mesh_->Nearest(target, extents, filter_, end);
    if (!endRef) return std::nullopt;
    dtNavMeshQuery& query = mesh_->Query();
    dtPolyRef path[kMaxPath];
    int count = 0;
    const float start[3] = {corridor_.getPos()[0], corridor_.getPos()[1], corridor_.getPos()[2]};
    float goal[3] = {end.x, end.y, end.z};
    // The status is not looked at: a search that stops early still returns the polygons towards
    // the best one it reached, and count stays 0 when there are none.
    query.findPath(corridor_.getFirstPoly(), endRef, start, goal, &filter_, path, &count, kMaxPath);
    if (count == 0) return std::nullopt;
    // A partial path ends on the reachable polygon nearest to the target.
    if (path[count - 1] != endRef) query.closestPointOnPoly(path[count - 1], goal, goal, nullptr);
    corridor_.setCorridor(goal, path, count);
    hasPath_ = true;
    return FromDetour(goal);
}

void NavAgentCore::ClearPath() {
    hasPath_ = false;
    // The corridor shrinks to the polygon underfoot, so the agent keeps its place while the old
    // path is gone.
    if (placed_) corridor_.reset(corridor_.getFirstPoly(), corridor_.getPos());
}

Vector3 NavAgentCore::Position() const { return FromDetour(corridor_.getPos()); }

int NavAgentCore::Corners(float* verts, int maxCorners) {
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    return corridor_.findCorners(verts, flags, polys, maxCorners, &mesh_->Query(), &filter_);
}

float NavAgentCore::Remaining() {
    if (!HasPath()) return 0;
    float verts[kMaxCorners * 3];
    int n = Corners(verts, kMaxCorners);
    float total = 0;
    const float* from = corridor_.getPos();
    for (int i = 0; i < n; ++i) {
        total += dtVdist(from, &verts[i * 3]);
        from = &verts[i * 3];
    }
    return total;
}

Vector3 NavAgentCore::Advance(float distance) {
    if (!HasPath() || !(distance > 0)) return Position();
    float verts[kMaxCorners * 3];
    int n = Corners(verts, kMaxCorners);
    float goal[3];
    dtVcopy(goal, corridor_.getPos());
    float left = distance;
    for (int i = 0; i < n && left > 0; ++i) {
        const float* corner = &verts[i * 3];
        float length = dtVdist(goal, corner);
        if (length >= left) {
            // With 3 to walk and corners 1 and then 4 apart, the first corner is passed with 2
            // left, and goal ends 2 / 4 = 0.5 of the way to the second. `left` is above 0 here, so
            // `length` is too.
            dtVlerp(goal, goal, corner, left / length);
            left = 0;
        } else {
            dtVcopy(goal, corner);
            left -= length;
        }
    }
    // Detour may stop short of goal at a mesh edge, so the position is read back instead of
    // returning goal.
    corridor_.movePosition(goal, &mesh_->Query(), &filter_);
    return Position();
}

}  // namespace dh
