/*
 * Groups stateless conversions with thin wrappers over the engine's preference store. The angle
 * helpers work in degrees outside and radians inside, and the boolean preferences pass through the
 * integer ones.
 */
#include "Scripts/Utilities.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace dh {

Vector3 Utilities::GetVectorFromAngle(float angleDeg) {
    float rad = angleDeg * Mathf::Deg2Rad;
    return {std::cos(rad), std::sin(rad), 0};
}

float Utilities::GetAngleFromVectorFloat(Vector3 dir) {
    Vector3 n = dir.Normalized();
    float deg = std::atan2(n.y, n.x) * Mathf::Rad2Deg;
    // atan2 gives -180 to 180, so a heading straight down, -90, becomes 270.
    if (deg < 0) deg += 360;
    // A tiny negative angle plus 360 can round to exactly 360 in a float; it is returned as 0 to
    // keep the range half-open.
    return deg >= 360 ? 0 : deg;
}

Vector3 Utilities::DirFromAngle(float angleDeg) {
    float rad = angleDeg * Mathf::Deg2Rad;
    // Sine and cosine swap places compared with GetVectorFromAngle, so 0 points along +z and 90
    // along +x.
    return {std::sin(rad), 0, std::cos(rad)};
}

int Utilities::LayermaskToLayer(int layerMask) {
    // Unsigned, so the right shift brings in zeros and the loop ends even when bit 31 is set. Mask
    // 8 takes four shifts to empty, which counts -1 up to 3.
    auto bits = static_cast<unsigned>(layerMask);
    int layer = -1;
    while (bits) {
        bits >>= 1;
        ++layer;
    }
    return layer;
}

std::vector<Vector3> Utilities::GetTrajectoryParabola(Vector3 begin, Vector3 end, float height) {
    constexpr int kSteps = 20;
    std::vector<Vector3> points;
    points.reserve(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i) {
        float t = static_cast<float>(i) / kSteps;
        // The height comes from the sine alone: about 0 at both ends, and the full `height` at i =
        // 10, where t = 0.5.
        points.push_back({begin.x + (end.x - begin.x) * t, std::sin(t * Mathf::PI) * height,
                          begin.z + (end.z - begin.z) * t});
    }
    return points;
}

void Utilities::SetInt(const std::string& key, int value) { Engine::Current().Prefs().SetInt(key, value); }
int Utilities::GetInt(const std::string& key, int fallback) { return Engine::Current().Prefs().GetInt(key, fallback); }
void Utilities::SetFloat(const std::string& key, float value) { Engine::Current().Prefs().SetFloat(key, value); }
float Utilities::GetFloat(const std::string& key, float fallback) {
    return Engine::Current().Prefs().GetFloat(key, fallback);
}
void Utilities::SetString(const std::string& key, const std::string& value) {
    Engine::Current().Prefs().SetString(key, value);
}
std::string Utilities::GetString(const std::string& key, const std::string& fallback) {
    return Engine::Current().Prefs().GetString(key, fallback);
}
void Utilities::SetBool(const std::string& key, bool value) { SetInt(key, BoolToInt(value)); }
bool Utilities::GetBool(const std::string& key, bool fallback) {
    // The fallback makes the same trip through an integer, so a fallback of true is passed as 1
    // and reads back as true.
    return IntToBool(GetInt(key, BoolToInt(fallback)));
}

}  // namespace dh
