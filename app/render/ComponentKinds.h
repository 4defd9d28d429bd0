#pragma once
#include <cstdint>

namespace dh {

class Component;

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

}  // namespace dh
