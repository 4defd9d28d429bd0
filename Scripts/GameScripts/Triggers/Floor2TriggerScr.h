#pragma once
#include "engine/core/Component.h"

namespace dh {

// The staircase up to the second floor. On the third floor any body entering it marks the landing
// (`lvl3`), so that the next restore of the first floor places the player at the stairs.
class Floor2TriggerScr : public Component {
public:
    Ref<GameObject> stairsButton;
    Ref<GameObject> canvas;  // carries the scene's SaveScr

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void load2floor();
};

}  // namespace dh
