#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The ending's account of the game: how long the house held the player and at which difficulty.
// The ending has no save controller, so the difficulty is read from its file here.
class EndingScr : public Component {
public:
    Ref<Text> timeText;
    Ref<Text> difficultyText;

    void Start() override;
};

}  // namespace dh
