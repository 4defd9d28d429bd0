#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace dh {

// The floor's door registry: the doors behind the one door prompt that every door trigger shares.
// The trigger the player stands in writes its number here; the prompt toggles that door.
class DoorsStatesScr : public Component {
public:
    std::vector<Ref<GameObject>> doors = std::vector<Ref<GameObject>>(5);  // pivots, by door number
    int doorNum = 0;  // the door trigger the player stood in last; leaving does not clear it

    void ChangeDoorState();
};

}  // namespace dh
