#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace dh {

class AdsManager;

// The screamer's mouth: it screams once at death and, three seconds later, shows the restart
// button with an interstitial advertisement. Its sound source (the one on this object) only
// sounds while `screamed` holds, which the scene or the mouth's animation keeps up.
class ScareScr : public Component {
public:
    Ref<GameObject> restartButton;
    std::shared_ptr<AudioClip> scream;
    std::shared_ptr<AudioClip> breath;
    bool onceBreath = false;
    bool onceScream = false;
    bool screamed = false;

    void Start() override;
    void Update() override;

    // Plays the scream once, then reveals the restart button.
    void Scream();
    // Plays the breath once; a receiver for scene events.
    void Breath();

private:
    Routine RevealRestart();

    Ref<AudioSource> aud;
    Ref<AdsManager> ads;  // the scene's ads controller
};

}  // namespace dh
