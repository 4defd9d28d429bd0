/*
 * Turns a doorway component into what the navigation mesh needs: whether its door is locked, read
 * by reflection from a field named in the scene, and a world-space box that is turned only about
 * the vertical axis. The registration at the end makes the component's fields reachable by name.
 */
#include "engine/nav/NavMeshDoorway.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

bool NavMeshDoorway::Locked() const {
    if (lockComponent.empty()) return false;
    GameObject& target = door.Get();
    for (const auto& c : target.Components()) {
        const ComponentTypeInfo* type = c->Type();
        if (!type || type->name != lockComponent) continue;
        const FieldInfo* field = type->FindField(lockField);
        // The value is compared as text below, so the kind is checked first: a field of the wrong
        // type throws instead of passing for an unlocked door.
        if (!field || field->kind() != "bool")
            throw std::runtime_error(lockComponent + " has no boolean field \"" + lockField + "\"");
        return field->toString(*c) == "true";
    }
    throw std::runtime_error("the door " + target.Path() + " has no " + lockComponent);
}

NavMeshDoorway::Footprint NavMeshDoorway::WorldFootprint() const {
    // Only the turn about the vertical axis counts: a doorway is a stretch of floor.
    Vector3 forward = transform->Forward();
    forward.y = 0;
    // An object facing straight up or down leaves no horizontal direction to normalise, so the
    // world's forward takes its place.
    if (forward.SqrMagnitude() < 1e-8f) forward = Vector3::Forward();
    forward = forward.Normalized();
    // A quarter turn about the vertical: forward (0, 0, 1) gives right (1, 0, 0).
    Vector3 right{forward.z, 0, -forward.x};
    Vector3 scale = transform->LossyScale();
    // Absolute values keep the half extents positive under a mirroring scale, which could
    // otherwise reverse the corner order or put minY above maxY.
    Vector3 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                 std::fabs(size.z * scale.z) * 0.5f};
    Vector3 mid = transform->TransformPoint(center);
    Footprint f;
    f.corners = {mid - right * half.x - forward * half.z, mid + right * half.x - forward * half.z,
                 mid + right * half.x + forward * half.z, mid - right * half.x + forward * half.z};
    for (Vector3& c : f.corners) c.y = mid.y;
    f.minY = mid.y - half.y;
    f.maxY = mid.y + half.y;
    return f;
}

namespace {

const ComponentType<NavMeshDoorway> navMeshDoorwayType{
    "NavMeshDoorway",
    {Field("door", &NavMeshDoorway::door), Field("lockComponent", &NavMeshDoorway::lockComponent),
     Field("lockField", &NavMeshDoorway::lockField), Field("barred", &NavMeshDoorway::barred),
     Field("center", &NavMeshDoorway::center),
     Field("size", &NavMeshDoorway::size)}};

}  // namespace

}  // namespace dh
