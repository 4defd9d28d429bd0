/*
 * Turns a light type's name into its enum value and lists the fields that data can set on a light.
 */
#include "engine/render/Light.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/ComponentType.h"

namespace dh {

void FieldTraits<LightType>::FromJson(LightType& t, const Json& j, LoadContext&, const std::string&) {
    // A value that is not a string becomes "", which matches no name and so reaches the same
    // throw.
    std::string name = j.is_string() ? j.get<std::string>() : "";
    if (name == "point") t = LightType::Point;
    else if (name == "spot") t = LightType::Spot;
    else if (name == "directional") t = LightType::Directional;
    else throw FieldError("expected \"point\", \"spot\" or \"directional\", got " + j.dump());
}

const ComponentType<Light> lightComponentType{
    "Light",
    {Field("intensity", &Light::intensity), Field("range", &Light::range), Field("color", &Light::color),
     Field("lightType", &Light::lightType), Field("spotAngle", &Light::spotAngle)}};

}  // namespace dh
