#pragma once
#include "Scripts/Player/FallGuard.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/OnScreenJoystick.h"

namespace dh {

class TouchField;

// The player rig of every floor, on the player's body: the on-screen joystick walks the body with
// its character controller under gravity, and a drag over the look area yaws `_model` and pitches
// `_camera`. Scripts that steer the view themselves set `Active` for as long as they do.
//
// `_camera` and `_model` name the objects whose transforms turn; scene fields hold objects, not
// transforms, so they are object references.
class CharacterMovment : public Component {
public:
    float _speed = 0;         // walking speed at full deflection, units per second
    float cameraSmooth = 0;   // easing rate; the per-frame factor is cameraSmooth * frame time, at most 1
    Ref<AudioSource> _audio;  // the footstep loop; replaced at start by the body's own source
    Ref<GameObject> _camera;  // pitches
    Ref<GameObject> _model;   // yaws; the walk follows the view when this is the body itself
    bool Active = false;      // another script steers the view: the look is frozen, the walk goes on

    void Start() override;
    void Update() override;

private:
    void Move();
    void TouchControlls();

    float _mouseSensivity = 10;
    float yS = 0;         // pitch applied to the camera, degrees
    float xS = 0;         // yaw step applied to the model this frame, degrees
    float xRotation = 0;  // pitch target, degrees; negative looks up
    float yRotation = 0;  // raw yaw step of the last frame, degrees
    float _gravity = 10;
    Vector3 _velocity{0, 0, 0};  // only its vertical part ever changes
    Ref<CharacterController> _playerController;
    Ref<OnScreenJoystick> _joystick;
    Ref<TouchField> _touchField;
    FallGuard fallGuard_;
};

}  // namespace dh
