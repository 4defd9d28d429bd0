#pragma once
#include "engine/core/Component.h"

namespace dh {

// Starts over from the first floor.
class RestartScr : public Component {
public:
    void Restart();
};

}  // namespace dh
