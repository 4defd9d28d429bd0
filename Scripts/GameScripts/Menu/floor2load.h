#pragma once
#include "engine/core/Component.h"

namespace dh {

// Scene loads for the floors' controls: the second floor, and the third one (the floor the
// stairs of the first lead down to).
class floor2load : public Component {
public:
    void load2floor();
    void load0floor();
};

}  // namespace dh
