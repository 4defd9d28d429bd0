#pragma once
#include "engine/core/Component.h"

namespace dh {

// Holds the point where the player arrives on the third floor when coming up from the first; the
// stair trigger sets it and the general save carries it.
class PlayerInfoScr : public Component {
public:
    float tpPosX = 0;
    float tpPosY = 0;
    float tpPosZ = 0;
};

}  // namespace dh
