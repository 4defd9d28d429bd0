#include "Scripts/GameScripts/Riddles/Scr15.h"

#include "Scripts/Player/CharacterMovment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// The lid stops turning once the x of its world rotation reaches this: about 44 degrees open.
constexpr float kLidOpen = 0.37f;
// Degrees per frame: the swing is tied to the frame, not to time.
constexpr float kLidStep = 2;
// Units per second for each axis of the target point.
constexpr float kTargetSpeed = 200;

// One axis of the target point, stepped toward its bound while it has not reached it; the last
// step may pass the bound by up to one step.
void Toward(float& value, float bound, bool increase, float step) {
    if (increase && value < bound) value += step;
    if (!increase && value > bound) value -= step;
}

}  // namespace

void Scr15::Start() {
    _movement = FindFirst<CharacterMovment>();
    _movement.SetFieldName("_movement");
}

void Scr15::Update() {
    if (open) OpenLid();
    if (look) cam->transform.LookAt(targ0->transform.Position());
    MoveTarget();
}

void Scr15::OpenLid() {
    if (Time::TimeScale() == 0) return;  // the swing is stepped by frame; a pause holds it
    Transform& lid = boxUp->transform;
    if (lid.Rotation().x < kLidOpen)
        lid.Rotate(Vector3::Right(), kLidStep, Space::Self);
    else
        boxCol->enabled = false;
}

void Scr15::MoveTarget() {
    if (!look1 && !look2 && !look3) return;
    Vector3& p = targ0->transform.localPosition;
    const float step = kTargetSpeed * Time::DeltaTime();
    if (look1) {
        Toward(p.x, 13.79f, false, step);
        Toward(p.y, -373.62f, false, step);
        Toward(p.z, 131.29f, true, step);
    }
    if (look2) {
        Toward(p.x, 74.38f, true, step);
        Toward(p.y, -356.67f, true, step);
        Toward(p.z, 131.29f, true, step);
    }
    if (look3) {
        Toward(p.x, 69.58f, false, step);
        Toward(p.y, -291.29f, true, step);
        Toward(p.z, 127.89f, false, step);
    }
}

void Scr15::End15() {
    end15Butt->SetActive(false);
    body1->SetActive(false);
    body2->SetActive(false);
    body3->SetActive(false);
    body4->SetActive(true);
    body5->SetActive(true);
    body6->SetActive(true);
    keyCol->enabled = true;
    player->Require<CharacterController>().enabled = false;
    open = true;
    look = true;
    obj15->SetActive(false);
    StartRoutine(Look());
}

Routine Scr15::Look() {
    // The touch look would fight the steered camera.
    _movement->Active = true;
    co_await WaitSeconds(2);
    aud->Play();
    look1 = true;
    co_await WaitSeconds(2);
    look1 = false;
    look2 = true;
    co_await WaitSeconds(2);
    look2 = false;
    look3 = true;
    co_await WaitSeconds(2);
    look3 = false;
    _movement->Active = false;
    controls->SetActive(true);
    buttons->SetActive(true);
    player->Require<CharacterController>().enabled = true;
    obj15Button->SetActive(false);
    // The sequence is over for good: its per-frame steering goes with its object.
    Destroy(*gameObject);
}

const ComponentType<Scr15> scr15Type{
    "Scr15",
    {Field("buttons", &Scr15::buttons), Field("controls", &Scr15::controls), Field("player", &Scr15::player),
     Field("body1", &Scr15::body1), Field("body2", &Scr15::body2), Field("body3", &Scr15::body3),
     Field("body4", &Scr15::body4), Field("body5", &Scr15::body5), Field("body6", &Scr15::body6),
     Field("boxUp", &Scr15::boxUp), Field("obj15", &Scr15::obj15), Field("end15Butt", &Scr15::end15Butt),
     Field("cam", &Scr15::cam), Field("targ0", &Scr15::targ0), Field("open", &Scr15::open),
     Field("boxCol", &Scr15::boxCol), Field("aud", &Scr15::aud), Field("keyCol", &Scr15::keyCol),
     Field("obj15Button", &Scr15::obj15Button)},
    {Operation("End15", &Scr15::End15)}};

}  // namespace dh
