#pragma once
// The calls into nav/web/NavDetour.js, which drives Recast and Detour compiled to a WebAssembly
// module of their own. Points are three floats; handles are small positive numbers, 0 for none.
extern "C" {
// Builds a mesh: `config` is the numeric Recast configuration (see NavMeshBuilderWeb.cpp),
// `doorways` 14 floats per doorway (four corners, then the height range). Returns the mesh's
// handle, or 0 with a message in `error` (of `errorSize` bytes).
int dh_nav_build(const float* config, const float* vertices, int vertexCount, const int* triangles,
                 int triangleCount, const float* doorways, int doorwayCount, char* error, int errorSize);
// The polygons of a doorway of a mesh just built: their count, or copies them into `refs`.
int dh_nav_doorway_polygons(int mesh, int doorway, unsigned int* refs, int capacity);
void dh_nav_free(int mesh);
int dh_nav_polygon_count(int mesh);
unsigned int dh_nav_get_flags(int mesh, unsigned int ref);
void dh_nav_set_flags(int mesh, unsigned int ref, unsigned int flags);
// The nearest polygon within the box, with the nearest point; 0 when there is none.
unsigned int dh_nav_nearest(int mesh, const float* point, const float* extents, int areaMask, float* nearest);

// A path between the polygons nearest to `from` and `to`: its corners into `corners` (three floats
// each, at most `maxCorners`), their count (0 without a path); `complete` says it reaches `to`'s polygon.
int dh_nav_path(int mesh, const float* from, const float* to, const float* extents, int areaMask, float* corners,
                int maxCorners, int* complete);

// An agent's path corridor on a mesh.
int dh_corridor_new(void);
void dh_corridor_free(int corridor);
void dh_corridor_reset(int corridor, int mesh, int areaMask, unsigned int ref, const float* position);
// The nearest polygon within the box through the corridor's own filter, as dh_nav_nearest.
unsigned int dh_corridor_nearest(int corridor, const float* point, const float* extents, float* nearest);
// Plans from where the corridor stands to the point; writes the path's end, false without a path.
int dh_corridor_plan(int corridor, unsigned int endRef, const float* end, float* goal);
void dh_corridor_clear(int corridor);
void dh_corridor_position(int corridor, float* position);
float dh_corridor_remaining(int corridor);
void dh_corridor_advance(int corridor, float distance, float* position);
}
