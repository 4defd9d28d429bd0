#include "app/console/SceneLayoutCheck.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/UIRect.h"

namespace dh {

namespace {

constexpr float kMinTouch = 130;  // 9 mm: a 6-inch 16:9 phone shows 1080 reference pixels in 74.7 mm
constexpr float kSideMargin = 90, kTopMargin = 60;
const Vector2 kReference{1920, 1080};

struct Control {
    GameObject* object;
    UIRect::ScreenRect rect;
    GameObject* layer;  // the outermost object switched off in the file, or nullptr: shown from the start
};

bool Overlap(const UIRect::ScreenRect& a, const UIRect::ScreenRect& b) {
    const float e = 0.5f;  // touching edges are fine
    return a.min.x < b.max.x - e && b.min.x < a.max.x - e && a.min.y < b.max.y - e && b.min.y < a.max.y - e;
}

bool Same(const UIRect::ScreenRect& a, const UIRect::ScreenRect& b) {
    return std::fabs(a.min.x - b.min.x) < 0.5f && std::fabs(a.min.y - b.min.y) < 0.5f &&
           std::fabs(a.max.x - b.max.x) < 0.5f && std::fabs(a.max.y - b.max.y) < 0.5f;
}

bool Below(const GameObject* o, const GameObject* ancestor) {
    for (const GameObject* p = o; p; p = p->Parent())
        if (p == ancestor) return true;
    return false;
}

bool OnCanvas(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

// The button a rectangle belongs to for touches: the nearest one up its chain.
const GameObject* OwnerOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<Button>()) return p;
    return nullptr;
}

std::string Fmt(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

}  // namespace

namespace {

// Whether one component names an object on a's side and one on b's side (a or an ancestor of it
// that is not also b's, and likewise for b).
bool Switched(const ObjectLinks& links, const GameObject* a, const GameObject* b) {
    auto side = [](const std::set<const GameObject*>& named, const GameObject* of, const GameObject* other) {
        for (const GameObject* p = of; p; p = p->Parent())
            if (named.count(p) && !Below(other, p)) return true;
        return false;
    };
    for (auto& named : links)
        if (side(named, a, b) && side(named, b, a)) return true;
    return false;
}

}  // namespace

void CheckLayout(const Scene& scene, const ObjectLinks& links, const std::string& file, std::vector<SceneIssue>& issues) {
    auto warn = [&](const GameObject& o, const std::string& what) { issues.push_back({false, file, o.Path(), "Button", what}); };
    std::vector<Control> controls;
    for (auto& o : scene.Objects()) {
        const UIRect* rect = o->GetComponent<UIRect>();
        if (!rect || !o->GetComponent<Button>() || !OnCanvas(*o)) continue;
        Control c{o.get(), rect->OnScreen(kReference), nullptr};
        for (GameObject* p = o.get(); p; p = p->Parent())
            if (!p->activeSelf()) c.layer = p;
        controls.push_back(c);
        Vector2 size = c.rect.Size();
        if (size.y < kMinTouch - 0.5f)
            warn(*o, Fmt(size.y) + " px tall; a touch target needs " + Fmt(kMinTouch) + " (9 mm on a 6-inch phone)");
        if (c.rect.min.x < kSideMargin || c.rect.max.x > kReference.x - kSideMargin || c.rect.max.y > kReference.y - kTopMargin)
            warn(*o, "within the notch and banner margins (90 px left and right, 60 px at the top)");
        for (auto& other : scene.Objects()) {
            const UIRect* inner = other->GetComponent<UIRect>();
            if (other == o || !inner || !Below(other.get(), o.get()) || OwnerOf(*other) != o.get()) continue;
            auto r = inner->OnScreen(kReference);
            if (r.min.x < c.rect.min.x - 0.5f || r.min.y < c.rect.min.y - 0.5f || r.max.x > c.rect.max.x + 0.5f ||
                r.max.y > c.rect.max.y + 0.5f) {
                warn(*o, "\"" + other->name + "\" reaches outside the button and widens its touch area");
                break;
            }
        }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control &a = controls[i], &b = controls[j];
            if (Below(a.object, b.object) || Below(b.object, a.object) || !Overlap(a.rect, b.rect)) continue;
            // Which two can show at once: controls shown from the start with anything; two
            // switched on each by itself (prompts) unless they share a slot; two in one panel.
            bool together;
            if (!a.layer && !b.layer) together = true;
            else if (!a.layer || !b.layer) together = !Switched(links, a.object, b.object);
            else if (a.layer == a.object && b.layer == b.object) together = !Same(a.rect, b.rect);
            else together = a.layer == b.layer;
            if (together) warn(*b.object, "overlaps \"" + a.object->Path() + "\"; the two must never show at the same time");
        }
}

}  // namespace dh
