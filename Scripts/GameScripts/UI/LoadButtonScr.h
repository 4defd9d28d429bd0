#pragma once
#include "engine/core/Component.h"

namespace dh {

// Keeps the continue button visible exactly while a general save exists.
class LoadButtonScr : public Component {
public:
    Ref<GameObject> LoadButton;

    void Update() override;
};

}  // namespace dh
