#pragma once
#include "engine/core/Component.h"

namespace dh {

// Caps the frame rate at 60 when the scene starts.
class OptimizationScr : public Component {
public:
    void Start() override;
};

}  // namespace dh
