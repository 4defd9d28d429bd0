#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace dh {

// A room that sounds while anything is in it: any body entering the volume starts the sound, any
// body leaving stops it. The Doctor counts as much as the player.
class ScareRoomScr : public Component {
public:
    Ref<AudioSource> aud;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace dh
