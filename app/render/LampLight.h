#pragma once
#include "app/render/WorldView.h"

namespace dh {

// A lamp as the world programs take it, in three vec4s: where it is (w 1 for a point or spot, 0
// for a direction, whose xyz then points toward the light), its linear colour times its gain (w one
// over its range squared, 0 for a direction), and a spot's axis (w the cosine of its half angle, -2
// for other lamps).
struct LampValues {
    float position[4];
    float colour[4];
    float direction[4];
};
LampValues LampValuesOf(const LightItem& light, float lampGain, float spotGain);

// The diffuse light of `count` lamps on a point with the unit normal `n`: the sum the world
// programs' Lamp() works out, so a surface lit here looks as one lit on the GPU.
Vector3 LampLight(const LampValues* lamps, int count, Vector3 point, Vector3 n);

}  // namespace dh
