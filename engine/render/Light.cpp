#include "engine/render/Light.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

const ComponentType<Light> lightComponentType{
    "Light",
    {Field("intensity", &Light::intensity), Field("range", &Light::range), Field("color", &Light::color),
     Field("lightType", &Light::lightType), Field("spotAngle", &Light::spotAngle)}};

}  // namespace dh
