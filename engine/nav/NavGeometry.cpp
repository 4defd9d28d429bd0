/*
 * Turns the scene's standing colliders into triangles for the mesh build. Those that pass the
 * filter are placed in the world, reduced to boxes and written out as two triangles a face, and
 * each doorway adds its footprint. Bodies and agents move while a built mesh stays as it is, so
 * they are left out; doors are left out so that they do not cut the floor in their opening.
 */
#include "engine/nav/NavGeometry.h"

#include <set>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshDoorway.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace dh {

namespace {

bool CarriesBodyOrAgent(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (dynamic_cast<const NavMeshAgent*>(component.get())) return true;
        if (auto* collider = dynamic_cast<const Collider*>(component.get()); collider && IsBody(*collider)) return true;
    }
    return false;
}

// The six faces of a box, each wound counter-clockwise seen from outside, so that Recast sees the
// top face's normal pointing up.
void AddBox(NavBuildInput& input, const OrientedBox& box) {
    Vector3 corner[8];
    // The bits of i pick the sides, bit 0 for x, bit 1 for y, bit 2 for z: corner 5 is (+x, -y,
    // +z), and the top face 2, 6, 7, 3 has bit 1 set throughout.
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? box.half.x : -box.half.x, (i & 2) ? box.half.y : -box.half.y,
                      (i & 4) ? box.half.z : -box.half.z};
        corner[i] = box.ToWorld(local);
    }
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        Vector3 a = corner[f[0]], b = corner[f[1]], c = corner[f[2]], d = corner[f[3]];
        // Recast takes a triangle's upward side from (b - a) x (c - a); face it away from the box.
        Vector3 faceCentre = (a + b + c + d) * 0.25f;
        // Swapping b and d reverses the winding of the whole quad. A floor left facing down would
        // not be marked walkable.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), faceCentre - box.center) < 0) std::swap(b, d);
        input.AddTriangle(a, b, c);
        input.AddTriangle(a, c, d);
    }
}

void AddShape(NavBuildInput& input, const Shape& shape) {
    if (shape.kind == Shape::Kind::Box) {
        AddBox(input, shape.box);
        return;
    }
    // A sphere of radius 0.5 centred at height 1 spans y from 0.5 to 1.5, which gives back centre
    // 1 and half height 0.5. The box keeps OrientedBox's default orientation.
    Aabb b = shape.Bounds();
    OrientedBox box;
    box.center = (b.min + b.max) * 0.5f;
    box.half = (b.max - b.min) * 0.5f;
    AddBox(input, box);
}

void CollectSubtree(const GameObject& root, std::set<const GameObject*>& into) {
    into.insert(&root);
    for (const Transform* child : root.transform.Children()) CollectSubtree(*child->gameObject, into);
}

bool IsNavGeometry(const Collider& collider) {
    return collider.IsLive() && !collider.isTrigger && !IsBody(collider) && !CarriesBodyOrAgent(*collider.gameObject);
}

}  // namespace

NavBuildInput CollectNavGeometry(const Scene& scene, const std::vector<NavMeshDoorway*>& doorways) {
    std::set<const GameObject*> doorParts;
    for (const NavMeshDoorway* d : doorways)
        if (const GameObject* door = d->door.TryGet()) CollectSubtree(*door, doorParts);

    NavBuildInput input;
    auto placed = PlaceColliders(scene, [&](const Collider& c) { return IsNavGeometry(c) && !doorParts.count(c.gameObject); });
    for (const PlacedCollider& p : placed) AddShape(input, p.shape);
    for (const NavMeshDoorway* d : doorways) {
        NavMeshDoorway::Footprint f = d->WorldFootprint();
        // Pushed for every doorway, even one without a door: the position in this list becomes the
        // doorway's index in BakedNavMesh.
        input.doorways.push_back({f.corners, f.minY, f.maxY});
    }
    return input;
}

}  // namespace dh
