#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace dh {

// The painting that slides aside at the end of the clock riddle. Once set going it moves along
// world -z until it stands at z 5.8, telling the clock to hold the camera on it while it moves.
class PaintScr : public Component {
public:
    bool open = false;      // sliding; set by the clock's end and kept in the floor snapshot
    Ref<GameObject> clock;  // carries the ClockScr whose lookAtPaint this painting writes

    void Start() override;
    void Update() override;

private:
    bool once = false;  // the slide sound has started
    Ref<AudioSource> aud;
};

}  // namespace dh
