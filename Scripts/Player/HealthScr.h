#pragma once
#include "engine/core/Component.h"

namespace dh {

// The player's health. The two difficulty rates live here while a scene runs: the menu's presets
// write them, the difficulty file carries them between scenes.
class HealthScr : public Component {
public:
    float damage = 0;     // health taken by one hit
    float healSpeed = 0;  // health regained per second in the light
};

}  // namespace dh
