#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/FieldTraits.h"

namespace dh {

enum class LightType { Point, Spot, Directional };

// A lamp of the scene: what the renderer lights with and what scripts dim or switch off (enabled).
class Light : public Component {
public:
    float intensity = 1;
    float range = 10;  // metres a point or spot light reaches
    Color color = Color::White();
    LightType lightType = LightType::Point;
    float spotAngle = 30;  // degrees, the full cone of a spot light
};

template <>
struct FieldTraits<LightType> {
    static std::string Kind() { return "LightType"; }
    static void FromJson(LightType& t, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const LightType& t) {
        switch (t) {
            case LightType::Point: return "point";
            case LightType::Spot: return "spot";
            case LightType::Directional: return "directional";
        }
        return "point";
    }
    static void Bind(LightType&, const std::string&) {}
};

}  // namespace dh
