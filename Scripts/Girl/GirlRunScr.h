#pragma once
#include "engine/core/Component.h"

namespace dh {

// The volume that sets off the forced look: the player walking in releases the running girl and
// hands the view to the forced look. It fires once; the volume takes itself away.
class GirlRunScr : public Component {
public:
    Ref<GameObject> girl;  // the girl to release, inactive until then
    Ref<GameObject> cam;   // carries the LookAtGirlScr

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace dh
