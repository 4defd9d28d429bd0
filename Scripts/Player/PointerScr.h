#pragma once
#include "engine/core/Component.h"

namespace dh {

// Keeps its object facing the player: the forward axis points at `player` every frame.
class PointerScr : public Component {
public:
    Ref<GameObject> player;

    void Update() override;
};

}  // namespace dh
