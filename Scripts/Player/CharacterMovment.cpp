#include "Scripts/Player/CharacterMovment.h"

#include "Scripts/Player/TouchField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// A reference found in code still says which field it is when the scene failed to provide it.
template <class T>
void Resolve(Ref<T>& ref, T* target, const char* field) {
    ref = target;
    ref.SetFieldName(field);
}

}  // namespace

void CharacterMovment::Start() {
    Resolve(_playerController, GetComponent<CharacterController>(), "_playerController");
    Resolve(_joystick, FindFirst<OnScreenJoystick>(), "_joystick");
    Resolve(_touchField, FindFirst<TouchField>(), "_touchField");
    Resolve(_audio, GetComponent<AudioSource>(), "_audio");
}

// The walk comes first, so a frame walks along the heading the body had before this frame's turn.
void CharacterMovment::Update() {
    Move();
    if (!Active) TouchControlls();
}

void CharacterMovment::Move() {
    float h = _joystick->Horizontal();
    float v = _joystick->Vertical();
    Vector3 right = transform->Right();
    Vector3 forward = transform->Forward();
    float dt = Time::DeltaTime();

    // The fall speed is never reset: the floor holds the body while it keeps growing.
    _velocity.y -= _gravity * dt;
    _playerController->Move((right * h + forward * v) * _speed * dt);
    _playerController->Move(_velocity * dt);
    if (fallGuard_.AfterMove(*transform, _playerController->isGrounded, gameObject->Path())) _velocity = {0, 0, 0};

    // Walking straight back is silent.
    _audio->enabled = h != 0 || v > 0;
}

void CharacterMovment::TouchControlls() {
    Vector2 drag = _touchField->TouchDist;
    float dt = Time::DeltaTime();
    // The player's sensitivity scales the fixed one; at its default of 1 the look is unchanged.
    float sensitivity = _mouseSensivity * Options::Get(PlayerOptions::kLookSensitivity);
    float vertical = Options::IsOn(PlayerOptions::kInvertLook) ? -1.0f : 1.0f;
    float a = drag.x * sensitivity * dt;
    float b = drag.y * sensitivity * vertical * dt;
    float k = Mathf::Clamp01(cameraSmooth * dt);

    // Yaw eases as a rate toward the last frame's raw step, pitch as an angle toward the last
    // frame's target; both targets set now are only felt in the next frame.
    xS += (yRotation - xS) * k;
    yS += (xRotation - yS) * k;
    // The limit holds the stored target, so one frame's fast drag may still pass it once.
    xRotation = Mathf::Clamp(xRotation, -70.0f, 70.0f) - b;
    yRotation = a;

    _camera->transform.localRotation = Quaternion::Euler(yS, 0, 0);
    _model->transform.Rotate(Vector3::Up(), xS, Space::Self);
}

const ComponentType<CharacterMovment> characterMovmentType{
    "CharacterMovment",
    {Field("_speed", &CharacterMovment::_speed), Field("cameraSmooth", &CharacterMovment::cameraSmooth),
     Field("_audio", &CharacterMovment::_audio), Field("_camera", &CharacterMovment::_camera),
     Field("_model", &CharacterMovment::_model), Field("Active", &CharacterMovment::Active)}};

}  // namespace dh
