#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

// A live collider with its world shape, taken once so that a move or a step works on one
// consistent picture of the world.
struct PlacedCollider {
    Collider* collider;
    Shape shape;
    Aabb bounds;
};

// The live colliders of a scene in scene order (objects in scene order, components in the order
// of their object) that `keep` accepts.
template <class Keep>
std::vector<PlacedCollider> PlaceColliders(const Scene& scene, Keep&& keep) {
    std::vector<PlacedCollider> placed;
    for (auto& object : scene.Objects()) {
        if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
        for (auto& component : object->Components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider || !collider->IsLive() || !keep(*collider)) continue;
            Shape shape = collider->WorldShape();
            placed.push_back({collider, shape, shape.Bounds()});
        }
    }
    return placed;
}

// The fields every collider type shares, ahead of its own.
template <class T>
std::vector<FieldInfo> ColliderFields(std::vector<FieldInfo> own) {
    std::vector<FieldInfo> fields = {Field("isTrigger", &T::isTrigger), Field("kinematicBody", &T::kinematicBody),
                                     Field("center", &T::center)};
    for (auto& f : own) fields.push_back(std::move(f));
    return fields;
}

}  // namespace dh
