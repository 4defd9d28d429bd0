#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace dh {

// The volume that sets off the fly-by: the player walking in releases the dashing girl with a
// sound, and keeps control. It fires once; the volume takes itself away, so the sound has to come
// from another object than this one.
class GirlTrig : public Component {
public:
    Ref<GameObject> girl;  // the girl to release, inactive until then
    Ref<AudioSource> aud;  // the fly-by's sound

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace dh
