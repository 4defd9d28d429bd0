#pragma once
#include "engine/core/Component.h"

namespace dh {

// The volume in front of the clock: the player walking up raises the prompt that opens the clock
// riddle. The prompt is raised on entering only, so once the riddle hides it, it stays down until
// the player walks away and back.
class ClockTriggerScr : public Component {
public:
    Ref<GameObject> clockButton;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace dh
