#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshBuilder.h"

namespace dh {

class NavMeshDoorway;

// The scene's navigation geometry, as it stands: every live solid collider, except triggers,
// bodies (character controllers and kinematic bodies), the colliders of objects that carry a body
// or a navigation agent, and the colliders of a doorway's door and its children. Boxes are exact;
// a sphere or capsule stands in as its bounding box. The doorways are given in `doorways` order.
NavBuildInput CollectNavGeometry(const Scene& scene, const std::vector<NavMeshDoorway*>& doorways);

}  // namespace dh
