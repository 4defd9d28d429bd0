#pragma once
#include "engine/core/Component.h"

namespace dh {

// Scene loads for the floors' controls: the first floor, the ending and the menu.
class floor1load : public Component {
public:
    void load1floor();
    void EndGame();
    void Menu();
};

}  // namespace dh
