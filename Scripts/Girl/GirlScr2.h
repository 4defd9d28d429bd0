#pragma once
#include "engine/core/Component.h"

namespace dh {

// The girl of the fly-by: she dashes along world x at a steady speed until her body enters a
// volume named "GirlDelete", and vanishes there. Her body must be a kinematic one so that it meets
// that volume although she is placed rather than moved.
class GirlScr2 : public Component {
public:
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace dh
