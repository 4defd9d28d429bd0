#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace dh {

// The walk of a figure built of boxes: on a limb's joint, swings it about its local x axis while
// the body's Animator switch `parameter` is on, and eases it back to rest when it is off. While
// `holdParameter` is on the limb eases to `holdAngle` instead (an arm raised to strike). Without
// an animator the limb always swings (a figure that only ever runs). The rest pose is the joint's
// rotation when the figure starts; opposite limbs take phases 180 apart.
class LimbSwing : public Component {
public:
    Ref<Animator> animator;
    std::string parameter = "move";
    float amplitude = 25;  // degrees either way of rest
    float frequency = 1.5f;  // swings per second
    float phase = 0;         // degrees
    std::string holdParameter;
    float holdAngle = -80;   // degrees about x; negative lifts an arm forward
    float ease = 8;          // how fast the pose follows a switch, per second

    void Start() override;
    void Update() override;

    // The angle about x the limb has now, from rest.
    float Angle() const { return angle_; }

private:
    Quaternion rest_;
    double time_ = 0;
    float swing_ = 0, hold_ = 0, angle_ = 0;
};

}  // namespace dh
