#include "Scripts/GameScripts/Objects/PinSafeboxScr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// The door's model hangs on its local z axis; it is fully open once the y of its world turn has
// fallen this far.
constexpr float kOpenY = -0.6f;
// The swing steps per frame, not per second.
constexpr float kStepDegrees = -2;

}  // namespace

void PinSafeboxScr::Update() {
    // The swing is stepped by frame; a pause holds it.
    if (open && Time::TimeScale() != 0 && transform->Rotation().y > kOpenY) transform->Rotate(Vector3{0, 0, 1}, kStepDegrees);
}

void PinSafeboxScr::Open() {
    pincode->SetActive(false);
    pincodeButt->SetActive(false);
    pinCol->enabled = false;
    open = true;
    keyCol->enabled = true;
}

const ComponentType<PinSafeboxScr> pinSafeboxScrType{
    "PinSafeboxScr",
    {Field("pincodeButt", &PinSafeboxScr::pincodeButt), Field("pincode", &PinSafeboxScr::pincode),
     Field("pin", &PinSafeboxScr::pin), Field("pincodeOn", &PinSafeboxScr::pincodeOn),
     Field("pass", &PinSafeboxScr::pass), Field("wrong", &PinSafeboxScr::wrong),
     Field("correct", &PinSafeboxScr::correct), Field("click", &PinSafeboxScr::click),
     Field("pinCol", &PinSafeboxScr::pinCol), Field("open", &PinSafeboxScr::open),
     Field("keyCol", &PinSafeboxScr::keyCol)},
    {Operation("ChangePincodeState", &PinSafeboxScr::ChangePincodeState), Operation("AddNum", &PinSafeboxScr::AddNum),
     Operation("ClearPass", &PinSafeboxScr::ClearPass), Operation("CheckPass", &PinSafeboxScr::CheckPass)}};

}  // namespace dh
