#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace dh {

// The music box: while the player stands at it a prompt plays its tune. A press while the tune
// is playing is ignored; once it has ended it can be played again, any number of times.
class SoundBoxTriggerScr : public Component {
public:
    Ref<GameObject> musicBoxButton;
    Ref<AudioSource> aud;  // the tune; expected not to loop, so that it ends

    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void MusicOn();

private:
    bool once = false;  // the tune was playing at this frame's update
};

}  // namespace dh
