/*
 * Walks one agent over a mesh through a path corridor kept behind the JavaScript bridge and owned
 * here by handle. Place must succeed before Plan can find a path, and Advance moves only along a
 * planned path. The mesh is borrowed, so the agent has to let go of it before it is destroyed.
 */
#include "engine/nav/NavAgentCore.h"

#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/web/NavDetourBridge.h"

namespace dh {

NavAgentCore::NavAgentCore() : handle_(dh_corridor_new()) {}

NavAgentCore::~NavAgentCore() { dh_corridor_free(handle_); }

bool NavAgentCore::Place(const BakedNavMesh& mesh, long generation, Vector3 point, Vector3 extents, int areaMask) {
    // Dropping first means a failed search leaves the agent unplaced, not standing on its former
    // mesh.
    Drop();
    const float at[3] = {point.x, point.y, point.z};
    const float half[3] = {extents.x, extents.y, extents.z};
    float nearest[3];
    NavPolyRef ref = dh_nav_nearest(mesh.Handle(), at, half, areaMask, nearest);
    if (!ref) return false;
    dh_corridor_reset(handle_, mesh.Handle(), areaMask, ref, nearest);
    mesh_ = &mesh;
    generation_ = generation;
    placed_ = true;
    return true;
}

// The corridor itself is left as it was, since the next Place resets it.
void NavAgentCore::Drop() {
    placed_ = false;
    hasPath_ = false;
    mesh_ = nullptr;
}

std::optional<Vector3> NavAgentCore::Plan(Vector3 target, Vector3 extents) {
    // The old path goes first, so a plan that fails leaves none behind.
    ClearPath();
    if (!placed_) return std::nullopt;
    const float at[3] = {target.x, target.y, target.z};
    const float half[3] = {extents.x, extents.y, extents.z};
    float end[3];
    NavPolyRef endRef = dh_corridor_nearest(handle_, at, half, end);
    if (!endRef) return std::nullopt;
    float goal[3];
    if (!dh_corridor_plan(handle_, endRef, end, goal)) return std::nullopt;
    hasPath_ = true;
    // This is the end of the path found, which can differ from the target asked for.
    return FromDetour(goal);
}

void NavAgentCore::ClearPath() {
    hasPath_ = false;
    if (placed_) dh_corridor_clear(handle_);
}

Vector3 NavAgentCore::Position() const {
    float at[3];
    dh_corridor_position(handle_, at);
    return FromDetour(at);
}

float NavAgentCore::Remaining() { return HasPath() ? dh_corridor_remaining(handle_) : 0; }

Vector3 NavAgentCore::Advance(float distance) {
    // Without a path, or for a zero, negative or NaN distance, the agent stays where it is.
    if (!HasPath() || !(distance > 0)) return Position();
    float at[3];
    dh_corridor_advance(handle_, distance, at);
    return FromDetour(at);
}

}  // namespace dh
