/*
 * Keeps the camera at eye height above the body and turns it by finger drags. Start takes the
 * camera's present angles as the base, and Update adds to them while InLookRegion holds. The press
 * stored in initTouch links one frame's drag to the next.
 */
#include "Scripts/Camera/CameraScr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

constexpr float kEyeHeight = 1.42f;
constexpr float kPitchLimit = 24;

// Both limits are exclusive and in raw screen units: (300, 260) is outside.
bool InRegion(const Touch& touch) { return touch.position.x > 260 && touch.position.y > 260; }

}  // namespace

void CameraScr::Start() {
    Vector3 angles = cam->transform.EulerAngles();
    rotX = angles.x;
    rotY = angles.y;
}

// The second finger decides when there are two, else the first; without a finger the view stays.
bool CameraScr::InLookRegion() const {
    const std::vector<Touch>& touches = Input::touches();
    if (touches.size() >= 2 && InRegion(touches[1])) return true;
    // Also reached with two fingers when the second is outside the region.
    return !touches.empty() && InRegion(touches[0]);
}

void CameraScr::Update() {
    // Placed before the region test so the camera follows the body without any touch.
    cam->transform.SetPosition(body->transform.Position() + Vector3(0, kEyeHeight, 0));
    if (!InLookRegion()) return;

    float dt = Time::DeltaTime();
    float speed = rotSpeed * Options::Get(PlayerOptions::kLookSensitivity);
    float vertical = Options::IsOn(PlayerOptions::kInvertLook) ? -1.0f : 1.0f;
    for (const Touch& touch : Input::touches()) {
        switch (touch.phase) {
            case TouchPhase::Began: initTouch = touch; break;
            case TouchPhase::Moved: {
                // Measured from the press, so a finger held off its start keeps turning as it moves.
                float dx = initTouch.position.x - touch.position.x;
                float dy = initTouch.position.y - touch.position.y;
                rotX -= dy * dt * speed * dir * vertical;
                // With dx -10, dt 0.02, speed 0.5 and dir 1, the yaw falls by 0.1 degrees this
                // frame.
                rotY += dx * dt * speed * dir;
                // Clamping the stored pitch keeps excess drag from building up.
                rotX = Mathf::Clamp(rotX, -kPitchLimit, kPitchLimit);
                cam->transform.SetEulerAngles({rotX, rotY, 0});
                break;
            }
            case TouchPhase::Ended: initTouch = Touch{}; break;
            default: break;
        }
    }
}

const ComponentType<CameraScr> cameraScrType{
    "CameraScr",
    {Field("rotX", &CameraScr::rotX), Field("rotY", &CameraScr::rotY), Field("cam", &CameraScr::cam),
     Field("body", &CameraScr::body)}};

}  // namespace dh
