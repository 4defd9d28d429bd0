#include "engine/input/PointerDispatch.h"

#include <string_view>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"

namespace dh {

namespace {

bool Handles(const Component& c) {
    if (!c.IsActiveAndEnabled()) return false;
    return dynamic_cast<const IPointerDownHandler*>(&c) || dynamic_cast<const IDragHandler*>(&c) ||
           dynamic_cast<const IPointerUpHandler*>(&c) || dynamic_cast<const Button*>(&c);
}

// The element an image belongs to: the nearest object up the chain that handles pointers.
GameObject* HandlerFor(GameObject& hit) {
    for (GameObject* o = &hit; o; o = o->Parent())
        for (auto& c : o->Components())
            if (Handles(*c)) return o;
    return nullptr;
}

// Calls every enabled handler of the kind on the object. The handlers are listed first, as one
// of them may add components to the object.
template <class Handler, class Call>
void Deliver(GameObject& object, std::string_view phase, Call call) {
    std::vector<std::pair<Component*, Handler*>> handlers;
    for (auto& c : object.Components())
        if (auto* h = dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get(), h);
    for (const auto& entry : handlers) {
        Component* component = entry.first;
        Handler* handler = entry.second;
        if (!component->IsActiveAndEnabled()) continue;
        GuardedCall(component, phase, [&] { call(*handler); });
    }
}

}  // namespace

GameObject* PointerDispatcher::HitTest(const Scene& scene, Vector2 point, Vector2 screenSize) {
    // Later objects are drawn over earlier ones, so the last hit in scene order is on top.
    GameObject* top = nullptr;
    for (auto& o : scene.Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        const UIRect* rect = o->GetComponent<UIRect>();
        if (!rect || !rect->OnScreen(screenSize).Contains(point)) continue;
        if (GameObject* handler = HandlerFor(*o)) top = handler;
    }
    return top;
}

bool PointerDispatcher::IsHandler(GameObject& object) { return HandlerFor(object) != nullptr; }

GameObject* PointerDispatcher::CaptureOf(int pointerId) const {
    auto it = captures_.find(pointerId);
    return it == captures_.end() ? nullptr : it->second.target.TryGet();
}

void PointerDispatcher::ReleaseHidden() {
    for (auto it = captures_.begin(); it != captures_.end();) {
        GameObject* target = it->second.target.TryGet();
        if (target && target->activeInHierarchy()) {
            ++it;
            continue;
        }
        PointerEventData event{it->first, it->second.pressPosition, Vector2::Zero(), it->second.pressPosition};
        it = captures_.erase(it);
        if (!target || target->IsDestroyed()) continue;
        // The element is hidden, so the usual delivery would skip it; its handlers still need to
        // let go of the finger they were following. No button is pressed by this release.
        std::vector<std::pair<Component*, IPointerUpHandler*>> handlers;
        for (auto& c : target->Components())
            if (auto* h = dynamic_cast<IPointerUpHandler*>(c.get())) handlers.emplace_back(c.get(), h);
        for (const auto& entry : handlers) {
            IPointerUpHandler* handler = entry.second;  // lambdas may not capture bindings in C++20
            if (entry.first->enabled) Guarded(entry.first, "OnPointerUp", [&] { handler->OnPointerUp(event); });
        }
    }
}

void PointerDispatcher::Dispatch(Scene& scene, const std::vector<PointerChange>& changes, Vector2 screenSize) {
    ReleaseHidden();
    for (const PointerChange& change : changes) {
        switch (change.kind) {
            case PointerChange::Kind::Down: Down(scene, change, screenSize); break;
            case PointerChange::Kind::Drag: Drag(change); break;
            case PointerChange::Kind::Up: Up(scene, change, screenSize); break;
        }
    }
}

void PointerDispatcher::Down(Scene& scene, const PointerChange& change, Vector2 screenSize) {
    captures_.erase(change.pointerId);
    GameObject* target = HitTest(scene, change.position, screenSize);
    if (!target) return;
    captures_[change.pointerId] = Capture{Ref<GameObject>(target), change.position};
    PointerEventData event{change.pointerId, change.position, Vector2::Zero(), change.position};
    Deliver<IPointerDownHandler>(*target, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
}

void PointerDispatcher::Drag(const PointerChange& change) {
    auto it = captures_.find(change.pointerId);
    if (it == captures_.end()) return;
    GameObject* target = it->second.target.TryGet();
    if (!target || !target->activeInHierarchy()) return;
    PointerEventData event{change.pointerId, change.position, change.delta, it->second.pressPosition};
    Deliver<IDragHandler>(*target, "OnDrag", [&](IDragHandler& h) { h.OnDrag(event); });
}

void PointerDispatcher::Up(Scene& scene, const PointerChange& change, Vector2 screenSize) {
    auto it = captures_.find(change.pointerId);
    if (it == captures_.end()) return;
    Capture capture = std::move(it->second);
    captures_.erase(it);
    GameObject* target = capture.target.TryGet();
    if (!target || !target->activeInHierarchy()) return;
    PointerEventData event{change.pointerId, change.position, change.delta, capture.pressPosition};
    Deliver<IPointerUpHandler>(*target, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
    // A tap presses a button only when the finger is still on that same button when it lifts.
    Button* button = target->GetComponent<Button>();
    if (!button) return;
    if (HitTest(scene, change.position, screenSize) == target) Guarded(button, "Press", [&] { button->Press(); });
}

}  // namespace dh
