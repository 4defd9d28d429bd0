/*
 * Turns the scene's object tree into flat lists of draw items and lights for one frame, and holds
 * the geometric tests that cull and light them. GatherWorld makes a single pass in scene order,
 * handing each object's active state and world matrix down to its children through the walk.
 * Depth, the carried flag and the light order all depend on the camera, so they are filled in
 * after the pass, once the camera is known. LampsReaching and OutsideClip work on world boxes such
 * as those MeshBounds derives from a model matrix.
 */
#include "app/render/WorldView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/render/ComponentKinds.h"
#include "app/render/HierarchyWalk.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace dh {

namespace {

// All or nothing: one element that is not a number, even past the fourth, gives the whole
// fallback, so the get<float> calls below cannot throw. [1, 0.5, 0] reads as opaque, with alpha 1.
Color ReadColor(const nlohmann::json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    for (auto& v : j)
        if (!v.is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

float Length(Vector3 v) { return v.Magnitude(); }

// The lengths of the three unit axes after the matrix, which DefaultLook takes as the size of the
// box.
Vector3 AxisLengths(const Mat4& m) {
    return {Length(m.TransformDirection({1, 0, 0})), Length(m.TransformDirection({0, 1, 0})),
            Length(m.TransformDirection({0, 0, 1}))};
}

// The player's own light rides with the camera: on it, on one of its parents (the body) or on
// one of its children (a torch in the hand).
bool Carries(const GameObject& holder, const GameObject* camera) {
    // Without a camera no light counts as carried.
    if (!camera) return false;
    // This climb starts at the camera itself, so it also covers a light on the camera; the second
    // can start one step above the holder. A light on a sibling of the camera is found by neither
    // climb and is not carried.
    for (const GameObject* o = camera; o; o = o->Parent())
        if (o == &holder) return true;
    for (const GameObject* o = holder.Parent(); o; o = o->Parent())
        if (o == camera) return true;
    return false;
}

}  // namespace

// On each axis at most one of the two differences is positive, and the 0 wins between the faces.
// For a box from 0 to 1 on each axis and p = (4, 5, 0.5) the parts are 3, 4 and 0, so the distance
// is 5.
float Bounds::DistanceTo(Vector3 p) const {
    float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
    float dy = std::max({min.y - p.y, 0.0f, p.y - max.y});
    float dz = std::max({min.z - p.z, 0.0f, p.z - max.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Bounds::Extent() const { return std::max({max.x - min.x, max.y - min.y, max.z - min.z}); }

// Each half extent is half the sum of the absolute entries in its row, the furthest a corner of
// the unit box can reach on that axis. A box scaled to 2 x 1 x 1 and turned 45 degrees about y
// reaches 0.5 * (1.414 + 0.707) = 1.06 along x. The absolute values also keep min below max under
// a negative scale.
Bounds MeshBounds(const Mat4& model) {
    Vector3 centre = model.TransformPoint({0, 0, 0});
    Vector3 half{0, 0, 0};
    for (int row = 0; row < 3; ++row)
        (&half.x)[row] =
            0.5f * (std::fabs(model.At(row, 0)) + std::fabs(model.At(row, 1)) + std::fabs(model.At(row, 2)));
    return {centre - half, centre + half};
}

// Takes the first lamps that fit, so the order of `lights` decides which are dropped once `max` is
// reached. `out` needs room for `max` pointers; with `max` at 0 or below nothing is written.
int LampsReaching(const Bounds& box, const std::vector<const LightItem*>& lights, int max, const LightItem** out) {
    int count = 0;
    for (const LightItem* l : lights) {
        if (count >= max) break;
        if (l->type == LightType::Directional || box.DistanceTo(l->position) < l->range) out[count++] = l;
    }
    return count;
}

bool OutsideClip(const Mat4& clip, const Bounds& box) {
    // Per side of the clip volume (x, y, z against w, below and above), a bit per corner beyond it.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of `corner` choose min or max per axis: corner 5 (binary 101) is max
        // x, min y, max z.
        Vector3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                  corner & 4 ? box.max.z : box.min.z};
        float c[4];
        for (int row = 0; row < 4; ++row)
            c[row] = clip.At(row, 0) * p.x + clip.At(row, 1) * p.y + clip.At(row, 2) * p.z + clip.At(row, 3);
        for (int axis = 0; axis < 3; ++axis) {
            // Comparing against w instead of dividing by it keeps corners behind the eye usable,
            // where w is zero or negative. The second test is no else: with w = -1, a coordinate
            // of 0 is beyond both sides.
            if (c[axis] < -c[3]) ++outside[axis * 2];
            if (c[axis] > c[3]) ++outside[axis * 2 + 1];
        }
    }
    // Eight means that one single side has every corner beyond it. A wall with four corners past
    // the left side and four past the right scores 4 and 4 and is kept, since it may cross the
    // view.
    for (int side : outside)
        if (side == 8) return true;
    return false;
}

SurfaceLook LookOf(const Material& material) {
    static const std::pair<const char*, int> kinds[] = {
        {"wood", SurfaceLook::Wood},   {"plaster", SurfaceLook::Plaster}, {"tiles", SurfaceLook::Tiles},
        {"paper", SurfaceLook::Paper}, {"painting", SurfaceLook::Painting}, {"metal", SurfaceLook::Metal},
        {"fabric", SurfaceLook::Fabric}, {"skin", SurfaceLook::Skin},      {"building", SurfaceLook::Building},
    };
    SurfaceLook look;
    for (auto& [name, kind] : kinds)
        if (material.texture == name) look.kind = kind;
    look.color = material.color;
    look.emission = material.emission;
    const nlohmann::json& d = material.data;
    // Each entry is checked for its type first, so a missing or mistyped one leaves the default in
    // place. A scale of 0 or below becomes 0.01.
    if (d.is_object()) {
        if (d.contains("scale") && d["scale"].is_number()) look.scale = std::max(0.01f, d["scale"].get<float>());
        if (d.contains("color2")) look.color2 = ReadColor(d["color2"], look.color2);
        if (d.contains("torn") && d["torn"].is_boolean()) look.torn = d["torn"].get<bool>();
    }
    return look;
}

// Only the longest side decides: 4 x 3 x 0.2 gives Building, 0.9 x 2 x 0.05 gives Wood, and
// anything under 0.8 on all sides gives Metal.
SurfaceLook DefaultLook(Vector3 size) {
    float largest = std::max({size.x, size.y, size.z});
    SurfaceLook look;
    if (largest >= 2.5f) {
        look.kind = SurfaceLook::Building;
    } else if (largest >= 0.8f) {
        look.kind = SurfaceLook::Wood;
        look.color = {0.24f, 0.15f, 0.09f, 1};
    } else {
        look.kind = SurfaceLook::Metal;
        look.color = {0.62f, 0.52f, 0.3f, 1};
    }
    return look;
}

Mat4 LocalMatrix(const Transform& t) {
    const Mat4 rotation = Mat4::Rotation(t.localRotation);
    const float move[3] = {t.localPosition.x, t.localPosition.y, t.localPosition.z};
    const float scale[3] = {t.localScale.x, t.localScale.y, t.localScale.z};
    // The shortcut below drops products with zero, which holds only for finite values: zero times
    // infinity is NaN. Anything else takes the full product.
    bool finite = true;
    for (int i = 0; i < 3; ++i) {
        finite = finite && std::isfinite(move[i]) && std::isfinite(scale[i]);
        for (int j = 0; j < 3; ++j) finite = finite && std::isfinite(rotation.At(i, j));
    }
    if (!finite) return Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
    // Translation * Rotation * Scale term by term. Each product the two full products add beyond
    // these is 0 or 1 times a finite number, an exact zero; a sum that starts at +0 and adds zeros
    // to one value v ends at v, or at +0 where v is -0, which is what adding 0.0f does. So this
    // gives the same bits for a fraction of the work.
    Mat4 m;
    // The added 0.0f terms must stay, as they turn -0 into +0. With a rotation entry of +0 and a
    // scale of -1 the product is -0, and the last addition makes it +0 again.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.At(row, column) = (rotation.At(row, column) + 0.0f) * scale[column] + 0.0f;
    for (int row = 0; row < 3; ++row) m.At(row, 3) = move[row] + 0.0f;
    return m;
}

// Climbs the whole parent chain on each call and caches nothing, so GatherWorld uses it only where
// the walk has no entry for the parent.
Mat4 WorldMatrix(const GameObject& object) {
    Mat4 local = LocalMatrix(object.transform);
    if (const GameObject* parent = object.Parent()) return WorldMatrix(*parent) * local;
    return local;
}

namespace {

// What the walk keeps of an ancestor: whether it is active in the hierarchy and, if so, its world
// matrix.
struct Placed {
    bool active = false;
    Mat4 world;
};

// Scratch that lives from frame to frame, so a frame allocates nothing it allocated before.
struct Scratch {
    HierarchyWalk<Placed> walk;
    std::unordered_map<const Material*, SurfaceLook> looks;  // this frame's: materials do not change in it
    // Runs parallel to view.lights, index by index, until the lights are sorted.
    std::vector<const GameObject*> lightHolders;
    std::size_t lastItems = 0;
};

}  // namespace

WorldView GatherWorld(const Scene& scene, int maxLights) {
    thread_local Scratch scratch;
    scratch.walk.Clear();
    // Looks are keyed by material address, so entries from an earlier frame could be stale.
    scratch.looks.clear();
    scratch.lightHolders.clear();
    WorldView view;
    view.items.reserve(scratch.lastItems);
    // The main camera, as Camera::MainOf picks it: the first on an object tagged "MainCamera", else
    // the first of all.
    const Camera* tagged = nullptr;
    const Camera* first = nullptr;

    for (auto& object : scene.Objects()) {
        const GameObject& o = *object;
        if (o.IsDestroyed()) continue;
        const Placed* parent = scratch.walk.ParentOf(o);
        Placed placed;
        placed.active = parent ? parent->active && o.activeSelf() : o.activeInHierarchy();
        if (!placed.active) {
            // Inactive objects are recorded too, so that their children find an inactive parent
            // and are skipped in turn.
            scratch.walk.Push(o, placed);
            continue;
        }
        std::uint32_t kinds = 0;
        for (auto& c : o.Components()) kinds |= KindsOf(*c);
        const bool drawn = kinds & (kMeshRendererKind | kSpriteRendererKind);
        // The matrix is worked out only where it will be read: by this object's own drawing or by
        // its children.
        if (drawn || !o.transform.Children().empty()) {
            const Mat4 local = LocalMatrix(o.transform);
            if (parent) placed.world = parent->world * local;
            else if (const GameObject* up = o.Parent()) placed.world = WorldMatrix(*up) * local;
            else placed.world = local;
        }
        // Must come before the early exit below: a plain grouping object draws nothing, but its
        // children need its matrix.
        scratch.walk.Push(o, placed);
        if (!(kinds & (kMeshRendererKind | kSpriteRendererKind | kLightKind | kCameraKind))) continue;

        for (auto& c : o.Components()) {
            if (!c->enabled) continue;
            const std::uint32_t kind = KindsOf(*c);
            if (kind & kCameraKind) {
                const auto* camera = static_cast<const Camera*>(c.get());
                if (!tagged && o.tag == "MainCamera") tagged = camera;
                if (!first) first = camera;
            }
            if (kind & kMeshRendererKind) {
                const auto* mesh = static_cast<const MeshRenderer*>(c.get());
                DrawItem item;
                Mat4 world = placed.world;
                // The collider's box is applied inside the object's own space. A centre of (0, 1,
                // 0) and a size of (1, 2, 1) stretch the unit cube from y = 0 to y = 2 before the
                // world matrix acts.
                if (mesh->mesh == "cube" && (kinds & kBoxColliderKind)) {
                    const BoxCollider* box = FirstOf<BoxCollider>(o);
                    if (!box->isTrigger) world = world * Mat4::Translation(box->center) * Mat4::Scale(box->size);
                }
                item.model = world;
                item.bounds = MeshBounds(world);
                item.mesh = mesh->mesh;
                // Only the first material slot counts; if it is null, the look comes from the
                // size.
                const Material* material = mesh->materials.empty() ? nullptr : mesh->materials.front().get();
                if (material) {
                    // try_emplace adds an entry only for a material not met this frame, so LookOf
                    // parses its data once however many meshes share it.
                    auto [look, added] = scratch.looks.try_emplace(material);
                    if (added) look->second = LookOf(*material);
                    item.look = look->second;
                } else {
                    item.look = DefaultLook(AxisLengths(world));
                }
                item.transparent = item.look.color.a < 0.99f;
                view.items.push_back(std::move(item));
            } else if (kind & kSpriteRendererKind) {
                const auto* sprite = static_cast<const SpriteRenderer*>(c.get());
                DrawItem item;
                item.model = placed.world;
                item.bounds = MeshBounds(item.model);
                item.mesh = "quad";
                Color tint = sprite->sprite ? sprite->sprite->color : Color::White();
                item.look.kind = SurfaceLook::Paper;
                item.look.color = {tint.r * sprite->color.r, tint.g * sprite->color.g, tint.b * sprite->color.b,
                                   tint.a * sprite->color.a};
                // Sprites count as transparent even at full alpha; one that has faded out is
                // dropped below.
                item.transparent = true;
                item.doubleSided = true;
                if (item.look.color.a > 0.001f) view.items.push_back(std::move(item));
            } else if (kind & kLightKind) {
                const auto* light = static_cast<const Light*>(c.get());
                if (light->intensity <= 0) continue;
                LightItem l;
                l.type = light->lightType;
                // Read from the transform, because placed.world is not filled for a childless
                // object that only holds a light.
                l.position = o.transform.Position();
                l.direction = o.transform.Forward();
                l.color = light->color;
                l.intensity = light->intensity;
                l.range = light->range;
                l.spotAngle = light->spotAngle;
                view.lights.push_back(l);
                scratch.lightHolders.push_back(&o);
            }
        }
    }
    scratch.lastItems = view.items.size();

    const Camera* camera = tagged ? tagged : first;
    const GameObject* cameraObject = camera ? camera->gameObject : nullptr;
    if (camera) {
        view.hasCamera = true;
        view.eye = cameraObject->transform.Position();
        view.rotation = cameraObject->transform.Rotation();
        view.fieldOfView = camera->fieldOfView;
        view.nearPlane = camera->nearClipPlane;
        view.farPlane = camera->farClipPlane;
    }
    // Without a camera the eye stays at the origin and depths are measured from there.
    for (DrawItem& item : view.items) item.depth = (item.model.TransformPoint({0, 0, 0}) - view.eye).Magnitude();
    // Has to run before the sort, which would break the index match with lightHolders.
    for (std::size_t i = 0; i < view.lights.size(); ++i)
        view.lights[i].carried = Carries(*scratch.lightHolders[i], cameraObject);
    // The budget goes to the player's own light first, then to the lamps that reach nearest.
    auto reach = [&](const LightItem& l) {
        if (l.carried) return -1e9f;
        if (l.type == LightType::Directional) return -1e8f;
        return (l.position - view.eye).Magnitude() - l.range;
    };
    // Stable, so lamps with equal scores keep scene order and a tie alone does not change which
    // ones the cut below removes.
    std::stable_sort(view.lights.begin(), view.lights.end(),
                     [&](const LightItem& a, const LightItem& b) { return reach(a) < reach(b); });
    if (static_cast<int>(view.lights.size()) > maxLights) view.lights.resize(std::max(0, maxLights));
    return view;
}

}  // namespace dh
