/*
 * Describes the interface components to the reflection layer through static objects, and holds the
 * slider and alignment code they need. The type and operation names given here are the ones a
 * button's wiring is matched against, so renaming one breaks the scene files that use it.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/reflect/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"

namespace dh {

// Clamping comes after rounding so that the result stays in the range: with whole numbers from 0
// to 4, 2.5 becomes 3 and 7 becomes 4.
void Slider::SetValue(float v) {
    if (wholeNumbers) v = std::round(v);
    value = v < minValue ? minValue : (v > maxValue ? maxValue : v);
}

// Accepts the same two spellings that ToString writes. A value that is not a string fails like an
// unknown word, and the alignment keeps its old value.
void FieldTraits<TextAlignment>::FromJson(TextAlignment& a, const Json& j, LoadContext&, const std::string&) {
    std::string name = j.is_string() ? j.get<std::string>() : "";
    if (name == "center") a = TextAlignment::Center;
    else if (name == "left") a = TextAlignment::Left;
    else throw FieldError("expected \"center\" or \"left\", got " + j.dump());
}

const ComponentType<Canvas> canvasType{"Canvas", {Field("referenceResolution", &Canvas::referenceResolution)}};
const ComponentType<Image> imageType{"Image", {Field("sprite", &Image::sprite), Field("color", &Image::color)}};
const ComponentType<Text> textType{
    "Text",
    {Field("text", &Text::text), Field("color", &Text::color), Field("fontSize", &Text::fontSize),
     Field("alignment", &Text::alignment)}};
const ComponentType<Slider> sliderType{"Slider",
                                       {Field("value", &Slider::value), Field("minValue", &Slider::minValue),
                                        Field("maxValue", &Slider::maxValue),
                                        Field("wholeNumbers", &Slider::wholeNumbers), Field("setting", &Slider::setting)},
                                       {Operation("SetValue", &Slider::SetValue)}};
// Press is registered and Invoke is not, so a call wired to another button still respects that
// button's active and interactable state.
const ComponentType<Button> buttonType{"Button",
                                       {Field("onClick", &Button::onClick), Field("interactable", &Button::interactable)},
                                       {Operation("Press", &Button::Press)}};

}  // namespace dh
