#include <cmath>

#include "engine/reflect/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"

namespace dh {

void Slider::SetValue(float v) {
    if (wholeNumbers) v = std::round(v);
    value = v < minValue ? minValue : (v > maxValue ? maxValue : v);
}

const ComponentType<Canvas> canvasType{"Canvas", {Field("referenceResolution", &Canvas::referenceResolution)}};
const ComponentType<Image> imageType{"Image", {Field("sprite", &Image::sprite), Field("color", &Image::color)}};
const ComponentType<Text> textType{
    "Text", {Field("text", &Text::text), Field("color", &Text::color), Field("fontSize", &Text::fontSize)}};
const ComponentType<Slider> sliderType{"Slider",
                                       {Field("value", &Slider::value), Field("minValue", &Slider::minValue),
                                        Field("maxValue", &Slider::maxValue),
                                        Field("wholeNumbers", &Slider::wholeNumbers), Field("setting", &Slider::setting)},
                                       {Operation("SetValue", &Slider::SetValue)}};
const ComponentType<Button> buttonType{"Button",
                                       {Field("onClick", &Button::onClick), Field("interactable", &Button::interactable)},
                                       {Operation("Press", &Button::Press)}};

}  // namespace dh
