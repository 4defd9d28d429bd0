#pragma once
#include "engine/core/Component.h"

namespace dh {

// The volume around a fragment of the torn painting. The prompt is raised in every physics step
// the player spends inside, so it comes back as long as the fragment's volume is live.
class PaintPartScr : public Component {
public:
    Ref<GameObject> paintPartButton;

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace dh
