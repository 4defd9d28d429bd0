#pragma once
#include "engine/physics/Collider.h"

namespace dh {

// A walking body: an upright capsule that moves by displacements, slides along solid colliders
// (walls, floors, turned door leaves), rests on floors and climbs steps up to stepOffset and
// slopes up to slopeLimit degrees. It counts as a body against trigger volumes. A disabled
// controller ignores moves.
class CharacterController : public Collider {
public:
    float radius = 0.3f;
    float height = 1.8f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.01f;

    enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    // Moves by the displacement, stopping and sliding at solid colliders; returns where it touched.
    int Move(Vector3 motion);
    bool isGrounded = false;
    // The displacement the last Move achieved, divided by the frame time.
    Vector3 velocity{0, 0, 0};

    Bounds WorldBounds() const override;
    // Upright whatever the object's rotation; the radius scales with the larger horizontal axis of
    // the object's scale, the height with its vertical one.
    Shape WorldShape() const override;
};

// Whether the collider counts as a body against trigger volumes: a character controller, or any
// collider marked kinematicBody.
inline bool IsBody(const Collider& c) { return c.kinematicBody || dynamic_cast<const CharacterController*>(&c); }

}  // namespace dh
