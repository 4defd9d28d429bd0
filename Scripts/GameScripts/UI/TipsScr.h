#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace dh {

// A short message a refusing door flashes on screen: shown at full strength, held for three
// seconds of game time, then faded out a step per frame.
class TipsScr : public Component {
public:
    Ref<Image> img;  // the tip's background
    Ref<Text> txt;   // the tip's message

    void Update() override;

    // Shows the tip at full strength and starts a new three-second hold. Holds already running
    // are not cancelled: the earliest one to end starts the fade.
    void Unfade();

private:
    Routine FadeAfterHold();
    bool fade = false;
};

}  // namespace dh
