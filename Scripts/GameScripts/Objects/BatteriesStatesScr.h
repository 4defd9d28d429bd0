#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace dh {

// The battery list of a floor, behind the one prompt all its batteries share: the battery
// volumes write the number of the battery the player walked up to, and the prompt takes that one.
class BatteriesStatesScr : public Component {
public:
    std::vector<Ref<GameObject>> batteries = std::vector<Ref<GameObject>>(5);  // by battNum
    int battNum = 0;             // the battery whose volume the player entered last
    Ref<GameObject> batButton;   // the shared battery prompt

    // The prompt's press: takes the battery numbered battNum and hides the prompt.
    void GetBat();
};

}  // namespace dh
