#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The frame-rate counter: shows the rate measured over the last interval of real time, one
// frame late.
class FPSScr : public Component {
public:
    Ref<Text> fpsCount;
    float updateInterval = 0.5f;

    void Update() override;

private:
    double lastInterval = 0;
    int frames = 0;
    float fps = 0;
};

}  // namespace dh
