/*
 * Registers the look area under its own component name, exposing the three public fields it
 * inherits from TouchArea.
 */
#include "Scripts/Player/FixedTouchField.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

const ComponentType<FixedTouchField> fixedTouchFieldType{
    "FixedTouchField",
    {Field("TouchDist", &FixedTouchField::TouchDist), Field("PointerOld", &FixedTouchField::PointerOld),
     Field("Pressed", &FixedTouchField::Pressed)}};

}  // namespace dh
