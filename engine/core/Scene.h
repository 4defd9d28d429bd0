#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace dh {

// The objects of one loaded scene, in scene order (the order of the scene file, parents before
// their children), and the routines their components run.
class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;
    int buildIndex = -1;
    std::string file;

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    // Finds an object by its path ("Canvas/Buttons/DoorButton"), active or not.
    GameObject* Find(std::string_view path) const;

    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        for (auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }

    // Destroys the object and its children at the end of the frame.
    void Destroy(GameObject& object);
    // Runs OnDestroy and frees everything queued by Destroy.
    void FlushDestroyed();
    // Runs OnDestroy of every component: the scene is about to be unloaded.
    void DestroyAll();

    // Routines. `now` is the game time, `frame` the frame count.
    void StartRoutine(Component& owner, Routine routine, double now, long frame);
    void StopRoutines(const Component& owner);
    void StopRoutinesOf(const GameObject& subtreeRoot);
    void StepRoutines(double now, long frame);
    std::size_t RoutineCount() const;

private:
    struct RoutineEntry {
        Component* owner;
        Routine routine;
        bool killed = false;
        bool running = false;
        double resumeAt = 0;
        long queuedFrame = 0;
    };
    void Schedule(RoutineEntry& entry, double now, long frame);
    void RunStep(RoutineEntry& entry, double now, long frame);
    void CompactRoutines();
    void Unlink(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    int routineDepth_ = 0;
};

}  // namespace dh
