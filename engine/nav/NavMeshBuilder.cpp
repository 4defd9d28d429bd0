/*
 * Builds a Detour navigation mesh from loose triangles with Recast. The geometry is rasterised
 * into voxels, reduced to ground where the agent fits, split into regions, outlined and cut into
 * polygons, and the result is packed into a single Detour tile. Doorways travel through the build
 * as area numbers, so that their polygons can be told apart and their references collected at the
 * end. A stage that fails its Check throws, and the Recast objects made so far free themselves.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace dh {

namespace {

// Doorway i is area i + 1 while building; the ground is Recast's walkable area.
constexpr int kMaxDoorways = RC_WALKABLE_AREA - 1;
constexpr float kMaxGridCells = 16.0e6f;

// Recast objects must go back through the free call that matches their allocation; as unique_ptr
// deleters these do so also when Check throws.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

void Check(bool ok, const char* stage) {
    if (!ok) throw std::runtime_error(std::string("the navigation mesh build failed at ") + stage);
}

rcConfig ConfigFor(const NavBuildInput& input, const NavBuildSettings& s) {
    // Written as negated comparisons so that NaN is refused too. The cell sizes are divisors below
    // and must not be zero.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentRadius >= 0) || !(s.agentHeight > 0) ||
        !(s.agentMaxClimb >= 0) || !(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        throw std::runtime_error("the navigation settings are out of range");
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent in voxels is never easier to
    // fit than the one asked for. With cells of 0.25, height 1.8 becomes 8 cells, climb 0.4
    // becomes 1 and radius 0.6 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells, so the real size changes with cellSize: 64 cells of 0.25 cover 4 square
    // units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most 6 vertices a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    const int vertexCount = static_cast<int>(input.vertices.size() / 3);
    rcCalcBounds(input.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    // Worked out in float before the grid size becomes whole numbers: at a cell size of 0.25,
    // ground of 1000 by 1000 units gives 16 million cells, exactly the limit.
    float cells = (cfg.bmax[0] - cfg.bmin[0]) / cfg.cs * ((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (!(cells <= kMaxGridCells))
        throw std::runtime_error("the navigation geometry is too large for its cell size");
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The voxel picture of the geometry, reduced to the floor an agent can stand on.
std::unique_ptr<rcCompactHeightfield, CompactDeleter> Voxelise(rcContext& ctx, const rcConfig& cfg,
                                                              const NavBuildInput& input) {
    const int vertexCount = static_cast<int>(input.vertices.size() / 3);
    const int triangleCount = static_cast<int>(input.triangles.size() / 3);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    Check(solid && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
          "the height field");
    // Zero means not walkable; the next call changes only the triangles whose upward side is
    // within the slope limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, input.vertices.data(), vertexCount,
                            input.triangles.data(), triangleCount, areas.data());
    Check(rcRasterizeTriangles(&ctx, input.vertices.data(), vertexCount, input.triangles.data(), areas.data(),
                               triangleCount, *solid, cfg.walkableClimb),
          "rasterising");
    // The order matters: this filter makes low steps walkable again, and run later it could bring
    // back spans that the ledge and headroom filters had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    Check(chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf),
          "the compact height field");
    Check(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "keeping clear of walls");
    for (std::size_t i = 0; i < input.doorways.size(); ++i) {
        const auto& d = input.doorways[i];
        float verts[12];
        for (int c = 0; c < 4; ++c) {
            verts[c * 3 + 0] = d.corners[c].x;
            verts[c * 3 + 1] = d.corners[c].y;
            verts[c * 3 + 2] = d.corners[c].z;
        }
        // Marking relabels only cells still walkable after the erosion, so a doorway cannot win
        // back ground too close to a wall. minY and maxY keep the floors above and below out;
        // where footprints overlap, the later doorway wins.
        rcMarkConvexPolyArea(&ctx, verts, 4, d.minY, d.maxY, static_cast<unsigned char>(i + 1), *chf);
    }
    return chf;
}

}  // namespace

void NavBuildInput::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    // Vertices are not shared: the second triangle gets indices 3, 4 and 5. The order a, b, c is
    // kept, since it decides which way the triangle faces.
    const int first = static_cast<int>(vertices.size() / 3);
    for (Vector3 v : {a, b, c}) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    }
    for (int i = 0; i < 3; ++i) triangles.push_back(first + i);
}

std::unique_ptr<BakedNavMesh> BuildNavMesh(const NavBuildInput& input, const NavBuildSettings& settings) {
    // rcCalcBounds reads the first vertex without a check, so empty input has to stop here.
    if (input.triangles.empty()) throw std::runtime_error("the scene has no navigation geometry");
    if (static_cast<int>(input.doorways.size()) > kMaxDoorways)
        throw std::runtime_error("a navigation mesh holds at most " + std::to_string(kMaxDoorways) + " doorways");
    rcContext ctx(false);
    const rcConfig cfg = ConfigFor(input, settings);
    auto chf = Voxelise(ctx, cfg, input);

    Check(rcBuildDistanceField(&ctx, *chf), "the distance field");
    // A region never spans two areas, which is what lets a doorway be locked without touching the
    // floor beside it.
    Check(rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), "the regions");
    std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
    Check(contours && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
          "the contours");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    Check(polys && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys), "the polygons");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    Check(detail && rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail),
          "the detail mesh");
    if (polys->npolys == 0) throw std::runtime_error("the navigation geometry has no floor an agent fits on");
    // Vertex indices are 16 bits wide, with 0xffff reserved as a marker.
    if (polys->nverts >= 0xffff) throw std::runtime_error("the navigation mesh has too many vertices");
    // Recast's polygons stand one cell height above the voxel tops they were made from; lowered by
    // that, they lie on the floor itself and agents walk on it rather than a hand's breadth above.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= cfg.ch;

    // Every polygon is walkable ground (area 0); the doorways are told apart by their build area.
    std::vector<int> buildArea(static_cast<std::size_t>(polys->npolys));
    for (int i = 0; i < polys->npolys; ++i) {
        buildArea[static_cast<std::size_t>(i)] = polys->areas[i];
        // Filters test this bit: it passes areaMask 1 and -1 but not 2, and a polygon without
        // flags would be found by no query.
        polys->flags[i] = 1 << 0;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof params);
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    // polys->verts counts whole cells from bmin, so lowering the bounds lowers those vertices by
    // the same cell height as the detail vertices above.
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    Check(dtCreateNavMeshData(&params, &data, &size), "the Detour mesh data");
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees `data` once init has succeeded; after a failure it
    // still has to be freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        throw std::runtime_error("the navigation mesh build failed at the Detour mesh");
    }

    // A single tile: its polygons are in the order of the poly mesh.
    std::vector<std::vector<dtPolyRef>> doorways(input.doorways.size());
    const dtNavMesh& built = *mesh;
    const dtMeshTile* tile = built.getTile(0);
    const dtPolyRef base = built.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        // With 3 doorways, area 2 goes to doorways[1], while plain ground has Recast's walkable
        // area 63 and falls outside the range. A reference holds the polygon's index in its low
        // bits, so it is the tile's base with i put in.
        int area = buildArea[static_cast<std::size_t>(i)];
        if (area >= 1 && area <= static_cast<int>(doorways.size()))
            doorways[static_cast<std::size_t>(area - 1)].push_back(base | static_cast<dtPolyRef>(i));
    }
    // BakedNavMesh takes the mesh over, and its constructor frees it before throwing.
    return std::make_unique<BakedNavMesh>(mesh, std::move(doorways));
}

}  // namespace dh
