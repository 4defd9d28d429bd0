#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"

namespace dh {

class MeshRenderer;
class SpriteRenderer;
class Light;
class Camera;
class BoxCollider;
class Canvas;
class Image;
class Text;
class Slider;
class UIRect;
class Button;
class OnScreenJoystick;

// What the renderer reads a component as: the types it draws or lays out. Whether a component is
// one of them depends on its dynamic type alone, so the answer of the dynamic_casts is worked out
// once per type and remembered, rather than asked again of every component of the scene in every
// frame (a cast that fails compares type names).
enum ComponentKind : std::uint32_t {
    kMeshRendererKind = 1u << 0,
    kSpriteRendererKind = 1u << 1,
    kLightKind = 1u << 2,
    kCameraKind = 1u << 3,
    kBoxColliderKind = 1u << 4,
    kCanvasKind = 1u << 5,
    kImageKind = 1u << 6,
    kTextKind = 1u << 7,
    kSliderKind = 1u << 8,
    kUIRectKind = 1u << 9,
    kButtonKind = 1u << 10,
    kJoystickKind = 1u << 11,
};

// The kinds the component is (a type may derive from more than one).
std::uint32_t KindsOf(const Component& component);

// The kind of each of those types.
template <class T>
constexpr std::uint32_t kKindOf = 0;
template <> inline constexpr std::uint32_t kKindOf<MeshRenderer> = kMeshRendererKind;
template <> inline constexpr std::uint32_t kKindOf<SpriteRenderer> = kSpriteRendererKind;
template <> inline constexpr std::uint32_t kKindOf<Light> = kLightKind;
template <> inline constexpr std::uint32_t kKindOf<Camera> = kCameraKind;
template <> inline constexpr std::uint32_t kKindOf<BoxCollider> = kBoxColliderKind;
template <> inline constexpr std::uint32_t kKindOf<Canvas> = kCanvasKind;
template <> inline constexpr std::uint32_t kKindOf<Image> = kImageKind;
template <> inline constexpr std::uint32_t kKindOf<Text> = kTextKind;
template <> inline constexpr std::uint32_t kKindOf<Slider> = kSliderKind;
template <> inline constexpr std::uint32_t kKindOf<UIRect> = kUIRectKind;
template <> inline constexpr std::uint32_t kKindOf<Button> = kButtonKind;
template <> inline constexpr std::uint32_t kKindOf<OnScreenJoystick> = kJoystickKind;

// The object's first component that is a T: what GetComponent<T> finds, without its casts.
template <class T>
const T* FirstOf(const GameObject& object) {
    static_assert(kKindOf<T> != 0, "a type the renderer does not read");
    for (auto& c : object.Components())
        if (KindsOf(*c) & kKindOf<T>) return static_cast<const T*>(c.get());
    return nullptr;
}

}  // namespace dh
