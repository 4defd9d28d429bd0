#pragma once
#include "engine/core/Component.h"

namespace dh {

// The girl of the forced look: she runs along world z by a fixed step per frame, through the
// scene, until her body enters a volume named "GirlDelete"; there she vanishes and hands the view
// back. Her body must be a kinematic one so that it meets that volume although she is placed
// rather than moved.
class GirlScr : public Component {
public:
    Ref<GameObject> cam;       // carries the LookAtGirlScr
    Ref<GameObject> touchPad;  // the look area, shown again when she is gone

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace dh
