#pragma once
#include "engine/core/Component.h"

namespace dh {

// The way out: the player walking up raises the prompt that ends the game.
class EndTriggerScr : public Component {
public:
    Ref<GameObject> endButt;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace dh
