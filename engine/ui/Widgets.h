#pragma once
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/FieldTraits.h"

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

// How a text's lines sit in its box: each centred (a label, a caption), or flush with the box's
// left edge (a letter, a page of the notebook).
enum class TextAlignment { Center, Left };

class Text : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;
};

template <>
struct FieldTraits<TextAlignment> {
    static std::string Kind() { return "TextAlignment"; }
    static void FromJson(TextAlignment& a, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const TextAlignment& a) { return a == TextAlignment::Left ? "left" : "center"; }
    static void Bind(TextAlignment&, const std::string&) {}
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
