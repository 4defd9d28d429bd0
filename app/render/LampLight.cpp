/*
 * Packs scene lights into the vec4 form the world programs take, and sums their diffuse light at a
 * point on the CPU. LampValuesOf encodes the kind of lamp in the w components, so LampLight runs
 * the same arithmetic for point, spot and directional lamps without branching on type.
 */
#include "app/render/LampLight.h"

#include <algorithm>
#include <cmath>

#include "app/render/LinearColor.h"
#include "engine/math/Mathf.h"

namespace dh {

namespace {

float Smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

LampValues LampValuesOf(const LightItem& l, float lampGain, float spotGain) {
    LampValues v{};
    bool directional = l.type == LightType::Directional;
    float gain = l.intensity * (l.type == LightType::Spot ? spotGain : lampGain);
    Vector3 d = l.direction.Normalized();
    Vector3 at = directional ? -d : l.position;
    // The floor keeps the inverse square range below finite for a range of zero.
    float range = std::max(l.range, 0.01f);
    v.position[0] = at.x, v.position[1] = at.y, v.position[2] = at.z, v.position[3] = directional ? 0.0f : 1.0f;
    Vector3 c = Linear(l.color) * gain;
    v.colour[0] = c.x, v.colour[1] = c.y, v.colour[2] = c.z, v.colour[3] = directional ? 0.0f : 1.0f / (range * range);
    // Half the full angle, in radians: 60 degrees gives pi / 6, whose cosine is about 0.866.
    float halfAngle = std::clamp(l.spotAngle, 1.0f, 179.0f) * Mathf::PI / 360.0f;
    v.direction[0] = d.x, v.direction[1] = d.y, v.direction[2] = d.z;
    v.direction[3] = l.type == LightType::Spot ? std::cos(halfAngle) : -2.0f;
    return v;
}

Vector3 LampLight(const LampValues* lamps, int count, Vector3 p, Vector3 n) {
    Vector3 sum{0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const LampValues& lamp = lamps[i];
        Vector3 d{lamp.position[0] - p.x * lamp.position[3], lamp.position[1] - p.y * lamp.position[3],
                  lamp.position[2] - p.z * lamp.position[3]};
        // Keeps the division below finite when the point sits on the lamp.
        float d2 = std::max(Vector3::Dot(d, d), 1e-8f);
        float x2 = d2 * lamp.colour[3];
        Vector3 l = d * (1.0f / std::sqrt(d2));
        // Brings the light to exactly zero at the range. At half range x2 is 0.25, so attenuation
        // is 0.9375 squared over 3.25, about 0.27; a direction has x2 = 0 and keeps 1.
        float fall = std::max(1.0f - x2 * x2, 0.0f);
        float attenuation = fall * fall / (1.0f + 9.0f * x2);
        float cone = lamp.direction[3];
        float along = -(l.x * lamp.direction[0] + l.y * lamp.direction[1] + l.z * lamp.direction[2]);
        // For a cone of -2 the upper edge is -1.1, below any cosine, so lamps other than spots
        // pass whole.
        attenuation *= Smoothstep(cone, cone + (1.0f - cone) * 0.3f, along);
        float diffuse = std::max(Vector3::Dot(n, l), 0.0f) * attenuation;
        sum = sum + Vector3{lamp.colour[0], lamp.colour[1], lamp.colour[2]} * diffuse;
    }
    return sum;
}

}  // namespace dh
