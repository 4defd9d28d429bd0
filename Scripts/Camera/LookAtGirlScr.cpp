/*
 * Switches the player's movement and character controller off while the forced look is on and back
 * on when it is not, aiming the camera at the girl in between.
 */
#include "Scripts/Camera/LookAtGirlScr.h"

#include "Scripts/Player/CharacterMovment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void LookAtGirlScr::Start() {
    _movement = FindFirst<CharacterMovment>();
    _movement.SetFieldName("_movement");
}

void LookAtGirlScr::Update() {
    // Fetched before `active` is tested, so the player needs a controller even when no look is
    // forced.
    CharacterController& controller = player->Require<CharacterController>();
    _movement->Active = active;
    controller.enabled = !active;
    if (!active) return;
    touchPad->SetActive(false);
    camera->transform.LookAt(girl->transform.Position());
}

const ComponentType<LookAtGirlScr> lookAtGirlScrType{
    "LookAtGirlScr",
    {Field("girl", &LookAtGirlScr::girl), Field("camera", &LookAtGirlScr::camera),
     Field("player", &LookAtGirlScr::player), Field("touchPad", &LookAtGirlScr::touchPad),
     Field("active", &LookAtGirlScr::active)}};

}  // namespace dh
