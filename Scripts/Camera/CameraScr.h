#pragma once
#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace dh {

// The alternative look: the camera rides 1.42 units above `body` and turns by how far a finger
// has moved from where it went down, while a finger rests in the upper right of the screen.
class CameraScr : public Component {
public:
    float rotX = 0;  // pitch of the camera, degrees
    float rotY = 0;  // yaw of the camera, degrees
    Ref<GameObject> cam;
    Ref<GameObject> body;

    void Start() override;
    void Update() override;

private:
    bool InLookRegion() const;

    float rotSpeed = 0.5f;
    float dir = 1;
    Touch initTouch{};  // the finger as it went down; all zero after it lifts
};

}  // namespace dh
