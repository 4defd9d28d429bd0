#include "app/render/ComponentKinds.h"

#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Widgets.h"

namespace dh {

namespace {

template <class T>
std::uint32_t If(const Component& c, std::uint32_t kind) {
    return dynamic_cast<const T*>(&c) ? kind : 0;
}

std::uint32_t Classify(const Component& c) {
    return If<MeshRenderer>(c, kMeshRendererKind) | If<SpriteRenderer>(c, kSpriteRendererKind) |
           If<Light>(c, kLightKind) | If<Camera>(c, kCameraKind) | If<BoxCollider>(c, kBoxColliderKind) |
           If<Canvas>(c, kCanvasKind) | If<Image>(c, kImageKind) | If<Text>(c, kTextKind) |
           If<Slider>(c, kSliderKind) | If<UIRect>(c, kUIRectKind) | If<Button>(c, kButtonKind) |
           If<OnScreenJoystick>(c, kJoystickKind);
}

}  // namespace

std::uint32_t KindsOf(const Component& component) {
    // Keyed by the type's own record: a type seen through two records (two shared objects) is
    // only classified twice. A small table in front of the map answers most lookups in a few
    // instructions; one of each per thread, so a renderer on another thread needs no lock.
    struct Slot {
        const std::type_info* type = nullptr;
        std::uint32_t kinds = 0;
    };
    thread_local Slot recent[256];
    thread_local std::unordered_map<const std::type_info*, std::uint32_t> known;
    const std::type_info* type = &typeid(component);
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % std::size(recent)];
    if (slot.type == type) return slot.kinds;
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, Classify(component)).first;
    slot = {type, it->second};
    return it->second;
}

}  // namespace dh
