#include "Scripts/Girl/GirlTrig.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

// Only the player's body sets it off; the Doctor walks through.
void GirlTrig::OnTriggerEnter(Collider& other) {
    if (!prompt::ByName(other)) return;
    girl->SetActive(true);
    aud->Play();
    gameObject->SetActive(false);
}

const ComponentType<GirlTrig> girlTrigType{"GirlTrig", {Field("girl", &GirlTrig::girl), Field("aud", &GirlTrig::aud)}};

}  // namespace dh
