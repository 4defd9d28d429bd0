/*
 * Keeps the navigation mesh in step with its scene: it builds the mesh, copies the doorways' lock
 * states into polygon flags and steps the agents. The doorway lists run parallel, and an index
 * into them is the doorway's number in the mesh. Each build attempt raises a generation number,
 * which agents are handed along with the mesh.
 */
#include "engine/nav/NavMeshSystem.h"

#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/Services.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshDoorway.h"
#include "engine/nav/NavMeshSettings.h"

namespace dh {

namespace {

const RegisterSystem<NavMeshSystem> navMeshSystem{30};

NavBuildSettings SettingsOf(const NavMeshSettings& s) {
    return {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight};
}

}  // namespace

NavMeshSystem* NavMeshSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().System<NavMeshSystem>() : nullptr;
}

void NavMeshSystem::OnSceneLoaded(Scene& scene) {
    mesh_.reset();
    doorways_.clear();
    if (scene.FindFirst<NavMeshSettings>(true)) Build(scene);
}

void NavMeshSystem::OnSceneUnloading(Scene& scene) { Clear(scene); }

void NavMeshSystem::Clear(Scene& scene) {
    // Agents let go of the mesh before it goes.
    for (NavMeshAgent* agent : scene.FindAll<NavMeshAgent>(true)) agent->Step(nullptr, 0, 0, false);
    mesh_.reset();
    doorways_.clear();
    doorwayLives_.clear();
    locked_.clear();
}

bool NavMeshSystem::Build(Scene& scene) {
    Clear(scene);
    // A new mesh can land at the address of the freed one, so the pointer alone would not tell
    // them apart; the number does.
    ++generation_;
    const NavMeshSettings* settings = scene.FindFirst<NavMeshSettings>(true);
    // Loading a scene builds only when it holds settings, but Build can also be called directly,
    // and then a scene without them gets the component's defaults.
    const NavMeshSettings defaults;
    std::vector<NavMeshDoorway*> doorways = scene.FindAll<NavMeshDoorway>();
    try {
        mesh_ = BuildNavMesh(CollectNavGeometry(scene, doorways), SettingsOf(settings ? *settings : defaults));
    } catch (const std::exception& e) {
        Engine::Current().log.Write(std::string("error: navigation mesh of ") + scene.name + ": " + e.what());
        return false;
    }
    // Reached only when the build succeeded; after a failure the lists stay empty, as Clear left
    // them.
    doorways_ = std::move(doorways);
    for (NavMeshDoorway* d : doorways_) doorwayLives_.push_back(LifeOf(d));
    // With every doorway recorded as open, FollowDoors writes the flag of each one that must keep
    // agents out.
    locked_.assign(doorways_.size(), 0);
    FollowDoors();
    return true;
}

bool NavMeshSystem::FollowDoors() {
    bool changed = false;
    for (std::size_t i = 0; i < doorways_.size(); ++i) {
        // A doorway that is gone keeps the state it had.
        if (doorwayLives_[i].expired()) continue;
        NavMeshDoorway* doorway = doorways_[i];
        // Starts from the recorded state, because a KeepsOut that throws never assigns it.
        bool locked = locked_[i] != 0;
        Guarded(doorway, "navigation", [&] { locked = doorway->KeepsOut(); });
        if (locked == (locked_[i] != 0)) continue;
        locked_[i] = locked;
        mesh_->SetDoorwayLocked(static_cast<int>(i), locked);
        changed = true;
    }
    return changed;
}

// Opens only the doorways that nothing but their bar keeps shut: one with an unlocked door opens
// for the query, one with a locked door stays closed. The recorded states are left alone, so
// FollowDoors sees no change afterwards.
void NavMeshSystem::WithoutBars(const std::function<void()>& query) {
    std::vector<std::size_t> lifted;
    if (mesh_) {
        for (std::size_t i = 0; i < doorways_.size(); ++i) {
            if (doorwayLives_[i].expired() || !doorways_[i]->barred || !locked_[i]) continue;
            // Starts as true so that a lock that can't be read leaves the bar in place.
            bool locked = true;
            Guarded(doorways_[i], "navigation", [&] { locked = doorways_[i]->Locked(); });
            if (locked) continue;
            mesh_->SetDoorwayLocked(static_cast<int>(i), false);
            lifted.push_back(i);
        }
    }
    // The destructor puts the bars back even when the query throws. It holds a plain pointer, so
    // the query must not rebuild or clear the mesh.
    struct Restore {
        BakedNavMesh* mesh;
        const std::vector<std::size_t>& doorways;
        ~Restore() {
            for (std::size_t i : doorways) mesh->SetDoorwayLocked(static_cast<int>(i), true);
        }
    } restore{mesh_.get(), lifted};
    query();
}

void NavMeshSystem::BeginFrame(Scene& scene) {
    // Doors are read before the agents step, so a changed lock asks for a new plan in the same
    // frame. Without a mesh the agents are still stepped, with a null one.
    bool replan = mesh_ && FollowDoors();
    const float dt = Engine::Current().time.deltaTime;
    for (NavMeshAgent* agent : scene.FindAll<NavMeshAgent>(true))
        Guarded(agent, "navigation", [&] { agent->Step(mesh_.get(), generation_, dt, replan); });
}

}  // namespace dh
