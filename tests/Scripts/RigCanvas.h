#pragma once
#include <nlohmann/json.hpp>

namespace dh::test {

// The floors' on-screen controls: a 200-pixel joystick "Canvas/Stick" (on the default screen its
// centre is at (360, 240)) and an 800 x 1000 look area at the right, carrying `lookField`
// ("TouchField" or "FixedTouchField") under the name `lookName`.
inline nlohmann::json RigCanvas(const char* lookField = "TouchField", const char* lookName = "LookArea") {
    using nlohmann::json;
    json stick = {{"name", "Stick"},
                  {"position", {-600, -300, 0}},
                  {"components", {{{"type", "UIRect"}, {"size", {200, 200}}}, {{"type", "OnScreenJoystick"}}}},
                  {"children", {{{"name", "Handle"}, {"components", {{{"type", "UIRect"}, {"size", {80, 80}}}}}}}}};
    json look = {{"name", lookName},
                 {"position", {400, 0, 0}},
                 {"components", {{{"type", "UIRect"}, {"size", {800, 1000}}}, {{"type", lookField}}}}};
    return {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {stick, look}}};
}

}  // namespace dh::test
