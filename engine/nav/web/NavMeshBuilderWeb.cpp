/*
 * Checks the scene geometry and settings, turns them into the flat arrays the Recast bridge takes,
 * and wraps the resulting handle in a BakedNavMesh. World sizes become voxel counts on the way,
 * and a grid that would grow too large is refused before the build starts. Doorways keep their
 * input order throughout, so a doorway's index in the input is also its number in the mesh.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/web/NavDetourBridge.h"

namespace dh {

namespace {

// Doorway i is area i + 1 while building; Recast's walkable area is 63.
constexpr int kMaxDoorways = 63 - 1;
// Bounds the columns of the horizontal grid: at cell size 0.1 it allows a square of 400 by 400
// units, which is 4000 by 4000 cells.
constexpr float kMaxGridCells = 16.0e6f;

// The numbers of the desktop builder's Recast configuration, worked out in single precision as
// it does, so that both builds voxelise alike (in double precision 1.8 / 0.1 rounds up to 19).
struct Config {
    // The bridge receives this struct as a bare float array starting at cs, so the order of the
    // fields and their being all floats are part of the contract with its reader.
    float cs, ch, walkableSlopeAngle, walkableHeight, walkableClimb, walkableRadius, maxEdgeLen;
    float maxSimplificationError, minRegionArea, mergeRegionArea, maxVertsPerPoly;
    float detailSampleDist, detailSampleMaxError, agentHeight, agentRadius, agentMaxClimb;
};

Config ConfigFor(const NavBuildInput& input, const NavBuildSettings& s) {
    // The negated comparisons also refuse NaN. Radius, climb and slope may be zero, but cell sizes
    // and height divide or measure the grid and may not.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentRadius >= 0) || !(s.agentHeight > 0) ||
        !(s.agentMaxClimb >= 0) || !(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        throw std::runtime_error("the navigation settings are out of range");
    Config c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes to the cautious side: height and radius up, climb down. At 0.1 per cell, a
    // height of 1.75 takes 18 cells, a radius of 0.45 takes 5 and a climb of 0.45 only 4.
    c.walkableHeight = static_cast<float>(static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
    c.walkableClimb = static_cast<float>(static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight)));
    c.walkableRadius = static_cast<float>(static_cast<int>(std::ceil(s.agentRadius / s.cellSize)));
    // Twelve world units as a cell count, so 120 at cell size 0.1.
    c.maxEdgeLen = static_cast<float>(static_cast<int>(12.0f / s.cellSize));
    c.maxSimplificationError = 1.3f;
    // Region areas are counted in cells: at cell size 0.1, 64 cells cover 0.64 square units and
    // 400 cover 4.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = s.cellSize * 6;
    c.detailSampleMaxError = s.cellHeight;
    c.agentHeight = s.agentHeight;
    c.agentRadius = s.agentRadius;
    c.agentMaxClimb = s.agentMaxClimb;
    // Reading the first vertex relies on BuildNavMesh having refused empty geometry.
    float minX = input.vertices[0], maxX = minX, minZ = input.vertices[2], maxZ = minZ;
    for (std::size_t i = 0; i + 2 < input.vertices.size(); i += 3) {
        minX = std::min(minX, input.vertices[i]);
        maxX = std::max(maxX, input.vertices[i]);
        minZ = std::min(minZ, input.vertices[i + 2]);
        maxZ = std::max(maxZ, input.vertices[i + 2]);
    }
    float cells = (maxX - minX) / c.cs * ((maxZ - minZ) / c.cs);
    // The product is kept in floats, where a huge extent can't wrap round as an integer would, and
    // the negated test refuses a NaN result too.
    if (!(cells <= kMaxGridCells)) throw std::runtime_error("the navigation geometry is too large for its cell size");
    return c;
}

}  // namespace

// Each triangle brings its own three vertices and shares none, so the first uses indices 0 to 2
// and the second 3 to 5.
void NavBuildInput::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const int first = static_cast<int>(vertices.size() / 3);
    for (Vector3 v : {a, b, c}) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    }
    for (int i = 0; i < 3; ++i) triangles.push_back(first + i);
}

std::unique_ptr<BakedNavMesh> BuildNavMesh(const NavBuildInput& input, const NavBuildSettings& settings) {
    if (input.triangles.empty()) throw std::runtime_error("the scene has no navigation geometry");
    if (static_cast<int>(input.doorways.size()) > kMaxDoorways)
        throw std::runtime_error("a navigation mesh holds at most " + std::to_string(kMaxDoorways) + " doorways");
    const Config config = ConfigFor(input, settings);
    std::vector<float> doorways;
    for (const auto& d : input.doorways) {
        for (const Vector3& c : d.corners) doorways.insert(doorways.end(), {c.x, c.y, c.z});
        doorways.insert(doorways.end(), {d.minY, d.maxY});
    }
    char error[256] = {};
    int handle = dh_nav_build(&config.cs, input.vertices.data(), static_cast<int>(input.vertices.size() / 3),
                              input.triangles.data(), static_cast<int>(input.triangles.size() / 3), doorways.data(),
                              static_cast<int>(input.doorways.size()), error, sizeof error);
    // No mesh exists when the handle is 0, so there is nothing to free before throwing.
    if (!handle) throw std::runtime_error(error);
    std::vector<std::vector<NavPolyRef>> polygons(input.doorways.size());
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        // The first call only asks for the count, the second fills the list sized to it.
        int n = dh_nav_doorway_polygons(handle, static_cast<int>(i), nullptr, 0);
        polygons[i].resize(static_cast<std::size_t>(n));
        dh_nav_doorway_polygons(handle, static_cast<int>(i), polygons[i].data(), n);
    }
    // From here the BakedNavMesh owns the handle, and its destructor frees it.
    return std::make_unique<BakedNavMesh>(handle, std::move(polygons));
}

}  // namespace dh
