#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace dh {

// Raises the trigger events in every fixed step. Bodies (character controllers and colliders
// marked kinematicBody) and volumes (colliders marked isTrigger) that overlap get OnTriggerEnter
// in the first step, OnTriggerStay in each later one and OnTriggerExit in the first step apart.
// Every enabled component of the volume's object hears first, with the body's collider, then
// every enabled component of the body's object, with the volume's. A pair whose volume or body
// stops taking part (disabled, deactivated, destroyed) is forgotten without an exit, so it enters
// again when it comes back while still overlapping.
class TriggerSystem : public EngineSystem {
public:
    void OnSceneLoaded(Scene&) override { pairs_.clear(); }
    void OnSceneUnloading(Scene&) override { pairs_.clear(); }
    void FixedStep(Scene& scene, float dt) override;

    // The overlaps under way after the last step.
    std::size_t OverlapCount() const { return pairs_.size(); }

private:
    struct Pair {
        Collider* volume;
        Collider* body;
        std::weak_ptr<int> volumeLife, bodyLife;
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Pair pair;
    };
    static void Deliver(const Event& event);

    std::vector<Pair> pairs_;
};

}  // namespace dh
