#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/BakedNavMesh.h"

namespace dh {

// What a navigation mesh is built from: a triangle soup of the static solid geometry and the
// doorway boxes that get polygons of their own.
struct NavBuildInput {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle, counter-clockwise seen from outside
    struct Doorway {
        std::array<Vector3, 4> corners;
        float minY = 0, maxY = 0;
    };
    std::vector<Doorway> doorways;

    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
};

struct NavBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.1f;
    float cellHeight = 0.1f;
};

// Rasterises the geometry with Recast, keeps the floor an agent fits on, cuts it into convex
// polygons and hands them to Detour. Throws std::runtime_error saying what went wrong (no
// geometry, settings out of range, a stage of the build that failed).
std::unique_ptr<BakedNavMesh> BuildNavMesh(const NavBuildInput& input, const NavBuildSettings& settings);

}  // namespace dh
