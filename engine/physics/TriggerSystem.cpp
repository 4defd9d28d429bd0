#include "engine/physics/TriggerSystem.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace dh {

namespace {

const RegisterSystem<TriggerSystem> triggerSystem{20};

bool StillThere(const std::weak_ptr<int>& volume, const std::weak_ptr<int>& body) {
    return !volume.expired() && !body.expired();
}

}  // namespace

void TriggerSystem::FixedStep(Scene& scene, float) {
    std::erase_if(pairs_, [](const Pair& p) {
        return !StillThere(p.volumeLife, p.bodyLife) || !p.volume->IsLive() || !p.body->IsLive();
    });
    auto volumes = PlaceColliders(scene, [](const Collider& c) { return c.isTrigger; });
    auto bodies = PlaceColliders(scene, IsBody);

    // Every event of the step is decided before the first is delivered, so what a component does
    // in one (move, deactivate or destroy something) only shows in the next step.
    std::vector<Pair> now;
    std::vector<Event> events;
    for (const PlacedCollider& v : volumes) {
        for (const PlacedCollider& b : bodies) {
            if (v.collider->gameObject == b.collider->gameObject) continue;
            // pairs_ still holds the overlaps of the last step until the new ones replace it.
            bool was = std::any_of(
                pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.volume == v.collider && p.body == b.collider; });
            bool overlaps = v.bounds.Overlaps(b.bounds) && Overlap(v.shape, b.shape);
            if (!was && !overlaps) continue;
            Pair pair{v.collider, b.collider, LifeOf(v.collider), LifeOf(b.collider)};
            if (overlaps) now.push_back(pair);
            events.push_back({overlaps ? (was ? Phase::Stay : Phase::Enter) : Phase::Exit, std::move(pair)});
        }
    }
    pairs_ = std::move(now);
    for (const Event& e : events) Deliver(e);
}

void TriggerSystem::Deliver(const Event& e) {
    const Pair& p = e.pair;
    std::string_view phase = e.phase == Phase::Enter ? "OnTriggerEnter" : (e.phase == Phase::Stay ? "OnTriggerStay" : "OnTriggerExit");
    // Anything delivered earlier may have disabled, deactivated or destroyed either side.
    auto live = [&] { return StillThere(p.volumeLife, p.bodyLife) && p.volume->IsLive() && p.body->IsLive(); };
    auto tell = [&](GameObject& receiver, Collider& other) {
        const auto& components = receiver.Components();
        const std::size_t count = components.size();  // components added by a handler hear next step
        for (std::size_t i = 0; i < count && live(); ++i) {
            Component* c = components[i].get();
            if (!c->enabled) continue;
            GuardedCall(c, phase, [&] {
                if (e.phase == Phase::Enter)
                    c->OnTriggerEnter(other);
                else if (e.phase == Phase::Stay)
                    c->OnTriggerStay(other);
                else
                    c->OnTriggerExit(other);
            });
        }
    };
    if (!live()) return;
    tell(*p.volume->gameObject, *p.body);
    tell(*p.body->gameObject, *p.volume);
}

}  // namespace dh
