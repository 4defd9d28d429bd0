#pragma once
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"

namespace dh {

// Where a search of the navigation mesh ended.
struct NavMeshHit {
    Vector3 position;  // the nearest point of the mesh; the searched point when nothing was found
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;  // the area bit of the polygon found
    bool hit = false;
};

// A path over the mesh: its corners from start to end, and whether it reaches the point asked for
// (a partial path ends at the reachable point nearest to it).
struct NavMeshPath {
    std::vector<Vector3> corners;
    bool complete = false;
};

// Questions about the current scene's navigation mesh. Areas are bits of a mask: every polygon
// of the mesh is of area 0 ("walkable", bit 1); AllAreas accepts any. The polygons of a locked
// doorway are found by no query.
class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = 0;

    // The point of the mesh nearest to `point` within maxDistance, on polygons of the areas in
    // areaMask. False (hit.hit false) when there is none, or when the scene has no mesh.
    static bool SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit& hit);
    // The shortest path from the mesh point nearest to `from` to the one nearest to `to`, each
    // searched within a box of half size `extents`. False (and no corners) when either end is off
    // the mesh, or when the scene has no mesh.
    static bool CalculatePath(Vector3 from, Vector3 to, Vector3 extents, int areaMask, NavMeshPath& path);
    // Polygons of the current scene's mesh; 0 when it has none.
    static int PolygonCount();
};

}  // namespace dh
