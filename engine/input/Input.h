#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace dh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger of the frame. Screen pixels, origin at the lower-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// What the components read of the input this frame.
struct Input {
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    // The virtual axes "Horizontal" and "Vertical", in [-1, 1].
    static float GetAxis(std::string_view name);
    static Vector2 ScreenSize();
};

}  // namespace dh
