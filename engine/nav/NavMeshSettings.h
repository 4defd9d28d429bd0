#pragma once
#include "engine/core/Component.h"

namespace dh {

// The build settings of a scene's navigation mesh. A scene that holds one (on any object) gets a
// navigation mesh when it loads; a scene without one has none, and its agents stay where they are.
// The mesh is made for one agent size: it keeps agentRadius away from walls, needs agentHeight of
// headroom, steps over ledges up to agentMaxClimb and walks slopes up to agentMaxSlope degrees.
// cellSize and cellHeight are the voxel sizes the geometry is sampled at.
class NavMeshSettings : public Component {
public:
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.1f;
    float cellHeight = 0.1f;
};

}  // namespace dh
