#include "Scripts/Girl/GirlRunScr.h"

#include "Scripts/Camera/LookAtGirlScr.h"
#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

// Only the player's body sets it off; the Doctor walks through.
void GirlRunScr::OnTriggerEnter(Collider& other) {
    if (!prompt::ByName(other)) return;
    cam->Require<LookAtGirlScr>().active = true;
    girl->SetActive(true);
    gameObject->SetActive(false);
}

const ComponentType<GirlRunScr> girlRunScrType{"GirlRunScr",
                                               {Field("girl", &GirlRunScr::girl), Field("cam", &GirlRunScr::cam)}};

}  // namespace dh
