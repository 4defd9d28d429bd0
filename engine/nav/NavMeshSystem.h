#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/BakedNavMesh.h"

namespace dh {

class NavMeshDoorway;

// Builds each scene's navigation mesh when the scene loads (when it holds a NavMeshSettings) from
// its navigation geometry, and at the start of every frame sets the doorways' polygons after their
// doors' locks and steps every agent. A failed build is logged and leaves the scene without a mesh.
class NavMeshSystem : public EngineSystem {
public:
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void BeginFrame(Scene& scene) override;

    // Builds the scene's mesh from where everything stands now; false (and logged) on failure.
    // Agents step off the old mesh and onto the new one in their next step.
    bool Build(Scene& scene);
    // The current mesh, or nullptr.
    const BakedNavMesh* Mesh() const { return mesh_.get(); }
    // Of the running engine, or nullptr.
    static NavMeshSystem* Current();
    // Runs `query` with the barred doorways as their doors alone leave them: the mesh as a walker
    // whom no bar keeps out (the player) finds it. The bars are back when it returns.
    void WithoutBars(const std::function<void()>& query);

private:
    void Clear(Scene& scene);
    // Reads the doors' locks into the doorway polygons; true when one changed.
    bool FollowDoors();

    std::unique_ptr<BakedNavMesh> mesh_;
    long generation_ = 0;
    std::vector<NavMeshDoorway*> doorways_;  // of the mesh, by doorway number
    std::vector<std::weak_ptr<int>> doorwayLives_;
    std::vector<char> locked_;
};

}  // namespace dh
