/*
 * Swings a limb around its resting rotation in a sine wave, fading between swinging, holding a
 * fixed angle and resting as the animator's switches change.
 */
#include "engine/anim/LimbSwing.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

// Every frame's angle is applied to this rotation, so the swing does not accumulate.
void LimbSwing::Start() { rest_ = transform->localRotation; }

void LimbSwing::Update() {
    float dt = Time::DeltaTime();
    Animator* body = animator.TryGet();
    // Without an animator the limb always swings.
    bool swinging = !body || body->GetBool(parameter);
    bool holding = body && !holdParameter.empty() && body->GetBool(holdParameter);
    // Clamping stops a long frame from overshooting. With ease 5 and a 0.1 s frame k is 0.5, so
    // the swing weight goes 0, 0.5, 0.75.
    float k = Mathf::Clamp01(ease * dt);
    swing_ += ((swinging && !holding ? 1.0f : 0.0f) - swing_) * k;
    hold_ += ((holding ? 1.0f : 0.0f) - hold_) * k;
    time_ += dt;
    float wave = std::sin(static_cast<float>(2 * Mathf::PI * frequency * time_) + phase * Mathf::Deg2Rad);
    angle_ = amplitude * swing_ * wave + holdAngle * hold_;
    transform->localRotation = rest_ * Quaternion::Euler(angle_, 0, 0);
}

const ComponentType<LimbSwing> limbSwingType{
    "LimbSwing",
    {Field("animator", &LimbSwing::animator), Field("parameter", &LimbSwing::parameter),
     Field("amplitude", &LimbSwing::amplitude), Field("frequency", &LimbSwing::frequency), Field("phase", &LimbSwing::phase),
     Field("holdParameter", &LimbSwing::holdParameter), Field("holdAngle", &LimbSwing::holdAngle),
     Field("ease", &LimbSwing::ease)}};

}  // namespace dh
