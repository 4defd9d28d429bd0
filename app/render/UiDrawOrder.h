#pragma once
#include <vector>

#include "app/render/UiBatch.h"

namespace dh {

// The items of one draw of the interface: one program, in the order they are drawn.
struct UiDrawGroup {
    int kind = 0;
    std::vector<int> items;
};

// The batch's items in as few draws as the picture allows: an item joins the last draw of its kind
// when it overlaps nothing drawn after that draw, so every pixel is blended in the same order as
// item by item. A heads-up display of buttons, their labels and a joystick takes a handful of draws
// instead of one each.
std::vector<UiDrawGroup> GroupForDrawing(const UiBatch& batch, int (*kindOf)(const UiBatch::Item&));

}  // namespace dh
