#pragma once
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace dh {

// The root of an interface: widgets are laid out in its reference resolution and scaled to the
// window with the aspect kept.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1920, 1080};
};

class Image : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
};

class Text : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 32;
};

class Slider : public Component {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // The platform setting the slider adjusts, if any ("quality"): the front-end that has the
    // setting shows it on the slider and stores what the player chooses. The game never reads it.
    std::string setting;
    // Sets the value as a dragged handle does: clamped to the range, rounded for whole numbers.
    void SetValue(float v);
};

}  // namespace dh
