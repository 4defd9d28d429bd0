#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Errors.h"

namespace dh {

Scene::~Scene() {
    // Routine frames capture their components; end them before the objects go.
    routines_.clear();
    objects_.clear();
}

GameObject& Scene::CreateObject(std::string objectName, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(objectName));
    object->scene_ = this;
    GameObject& ref = *object;
    if (parent) {
        ref.transform.SetParent(&parent->transform, false);
        // Keep scene order: a child goes after its parent's last descendant.
        auto last = std::find_if(objects_.begin(), objects_.end(),
                                 [&](auto& o) { return o.get() == parent; });
        auto insertAt = last == objects_.end() ? objects_.end() : last + 1;
        while (insertAt != objects_.end() && (*insertAt)->transform.IsChildOf(parent->transform)) ++insertAt;
        objects_.insert(insertAt, std::move(object));
    } else {
        objects_.push_back(std::move(object));
    }
    return ref;
}

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Depth-first: the first object whose names match every segment.
    auto descend = [](auto& self, const GameObject& from, std::string_view remaining) -> GameObject* {
        if (remaining.empty()) return const_cast<GameObject*>(&from);
        auto s = remaining.find('/');
        std::string_view name = remaining.substr(0, s);
        std::string_view tail = s == std::string_view::npos ? std::string_view{} : remaining.substr(s + 1);
        for (Transform* child : from.transform.Children()) {
            if (child->gameObject->IsDestroyed() || child->gameObject->name != name) continue;
            if (GameObject* hit = self(self, *child->gameObject, tail)) return hit;
        }
        return nullptr;
    };
    for (auto& o : objects_) {
        if (o->IsDestroyed() || o->transform.Parent() || o->name != head) continue;
        if (GameObject* hit = descend(descend, *o, rest)) return hit;
    }
    return nullptr;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    StopRoutinesOf(object);
    object.destroyed_ = true;
    destroyQueue_.push_back(&object);
    for (Transform* child : object.transform.Children()) Destroy(*child->gameObject);
}

void Scene::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : queue)
            for (auto& c : o->components_) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        // A routine started after Destroy (in the same frame, or by OnDestroy) must not outlive its object.
        for (auto& e : routines_)
            if (e->owner->gameObject->destroyed_) e->killed = true;
        CompactRoutines();
        for (GameObject* o : queue) Unlink(*o);
        std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
    }
}

void Scene::Unlink(GameObject& object) {
    object.life_.reset();
    for (auto& c : object.components_) c->life_.reset();
    object.transform.DetachAll();
}

void Scene::DestroyAll() {
    routines_.clear();
    // Every object still listed has yet to see OnDestroy, those queued by Destroy included. Marking
    // them all first keeps a Destroy from an OnDestroy from hiding its target's OnDestroy.
    std::vector<GameObject*> all;
    for (auto& o : objects_) {
        o->destroyed_ = true;
        all.push_back(o.get());
    }
    destroyQueue_.clear();
    for (GameObject* o : all)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    for (auto& o : objects_) Unlink(*o);
}

void Scene::StartRoutine(Component& owner, Routine routine, double now, long frame) {
    if (!routine.Valid() || routine.Done()) return;
    // A routine that cannot start, or fails before its first wait, is reported like any routine
    // error; the code that started it goes on.
    if (!owner.gameObject->activeInHierarchy()) {
        ReportComponentError(&owner, "routine", std::runtime_error("a routine cannot start on an inactive object"));
        return;
    }
    routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{&owner, std::move(routine)}));
    RoutineEntry* entry = routines_.back().get();
    Guarded(&owner, "routine", [&] { RunStep(*entry, now, frame); });
}

void Scene::RunStep(RoutineEntry& entry, double now, long frame) {
    entry.running = true;
    ++routineDepth_;
    try {
        entry.routine.Resume();
    } catch (...) {
        entry.killed = true;
        entry.running = false;
        --routineDepth_;
        throw;
    }
    --routineDepth_;
    entry.running = false;
    if (entry.routine.Done()) entry.killed = true;
    else Schedule(entry, now, frame);
}

void Scene::Schedule(RoutineEntry& entry, double now, long frame) {
    auto& p = entry.routine.Promise();
    if (p.wait == Routine::WaitKind::Seconds) entry.resumeAt = now + p.waitSeconds;
    entry.queuedFrame = frame;
}

void Scene::StopRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e->owner == &owner) e->killed = true;
    CompactRoutines();
}

void Scene::StopRoutinesOf(const GameObject& root) {
    for (auto& e : routines_)
        if (e->owner->gameObject->transform.IsChildOf(root.transform)) e->killed = true;
    CompactRoutines();
}

void Scene::StepRoutines(double now, long frame) {
    // Small tolerance so that a wait of exactly n frames of fixed time resumes on the nth frame.
    constexpr double kTimeSlack = 1e-6;
    ++routineDepth_;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.killed || e.running || e.queuedFrame >= frame) continue;
        auto& p = e.routine.Promise();
        bool due = false;
        switch (p.wait) {
            case Routine::WaitKind::Seconds: due = now + kTimeSlack >= e.resumeAt; break;
            case Routine::WaitKind::Frame: due = true; break;
            case Routine::WaitKind::Until: {
                bool ready = false;
                Guarded(e.owner, "routine", [&] { ready = p.until(); });
                due = ready;
                break;
            }
            case Routine::WaitKind::None: due = true; break;
        }
        if (!due) continue;
        Component* owner = e.owner;
        Guarded(owner, "routine", [&] { RunStep(*routines_[i], now, frame); });
    }
    --routineDepth_;
    CompactRoutines();
}

void Scene::CompactRoutines() {
    // A routine that is running (it deactivated its own object) is freed after its step returns;
    // while routines are being stepped the list keeps its indices.
    if (routineDepth_ > 0) return;
    std::erase_if(routines_, [](auto& e) { return e->killed && !e->running; });
}

std::size_t Scene::RoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->killed; }));
}

}  // namespace dh
