#pragma once
#include <string>
#include <vector>

#include "app/render/Mat4.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"

namespace dh {

class Scene;
struct Material;

// How a surface is drawn: one of the shader's procedural surfaces, its colours and parameters.
struct SurfaceLook {
    enum Kind { Plain = 0, Wood = 1, Plaster = 2, Tiles = 3, Paper = 4, Painting = 5, Metal = 6, Building = 7,
                Fabric = 8, Skin = 9 };
    int kind = Plain;
    Color color = Color::White();
    Color color2 = Color::Black();
    float scale = 1;
    bool torn = false;
    float emission = 0;
};

// A material's look: its texture names the surface ("wood", "plaster", "tiles", "paper",
// "painting", "metal", "fabric", "skin", else plain); its data may set "scale", "color2" and
// "torn" (a painting with a piece missing).
SurfaceLook LookOf(const Material& material);
// What a mesh without a material looks like, from the size of its box in metres: rooms (walls,
// floors, ceilings) are an old building's floorboards and plaster, doors and furniture dark
// wood, small things worn brass that catches the torch.
SurfaceLook DefaultLook(Vector3 worldSize);

// A box around something in world space.
struct Bounds {
    Vector3 min{0, 0, 0}, max{0, 0, 0};
    float DistanceTo(Vector3 p) const;  // 0 inside
    float Extent() const;               // the longest side
};
// The world box of a built-in mesh (each fills the unit box around its origin) under `model`.
Bounds MeshBounds(const Mat4& model);

struct DrawItem {
    Mat4 model;
    Bounds bounds;
    std::string mesh;
    SurfaceLook look;
    bool transparent = false;
    bool doubleSided = false;
    float depth = 0;  // distance from the eye, for sorting the transparent ones
};

struct LightItem {
    LightType type = LightType::Point;
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    bool carried = false;  // on the camera, a parent or a child of it: the player's own light
};

// Everything the world pass draws this frame, read from the scene and never written back.
struct WorldView {
    bool hasCamera = false;
    Vector3 eye{0, 0, 0};
    Quaternion rotation;
    float fieldOfView = 60, nearPlane = 0.05f, farPlane = 100;
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;  // the most important first, at most the light budget
};

// The lamps that light a box: those whose range reaches it (a directional light reaches
// everything), in the order of `lights`, at most `max`. Returns how many went to `out`.
int LampsReaching(const Bounds& box, const std::vector<const LightItem*>& lights, int max, const LightItem** out);

// Whether a box lies wholly outside what `clip` (a projection times a view) sees: all eight corners
// beyond one side of the clip volume. Conservative: a box it keeps may still be out of sight.
bool OutsideClip(const Mat4& clip, const Bounds& box);

class GameObject;
class Transform;
// An object's own transform as a matrix: Mat4::TRS of its local position, rotation and scale, to
// the bit, without TRS's two full products.
Mat4 LocalMatrix(const Transform& transform);
// The world matrix of an object: its own transform composed up the parent chain.
Mat4 WorldMatrix(const GameObject& object);

// The mesh renderers and sprite renderers on active objects, the enabled lights with an
// intensity above zero (the player's own first, then the nearest), and the main camera (as
// Camera::MainOf picks it). One pass over the scene: each object's world matrix is its parent's
// times its own, and a material's look is read once a frame.
// A cube on an object with a solid box collider takes the collider's box, so a wall is drawn
// exactly where it stops the player.
WorldView GatherWorld(const Scene& scene, int maxLights);

}  // namespace dh
