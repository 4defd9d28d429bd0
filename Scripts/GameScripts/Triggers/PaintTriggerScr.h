#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace dh {

// The painting that falls from the wall. The player walking into its volume sets it off: it tips
// forward and drops by fixed steps per frame, and thuds once as it reaches the floor. It falls
// once; walking in again changes nothing.
class PaintTriggerScr : public Component {
public:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<AudioSource> aud;  // the thud, on the painting itself
    bool active = false;   // the fall has been set off
    bool once = false;     // the thud has played
};

}  // namespace dh
