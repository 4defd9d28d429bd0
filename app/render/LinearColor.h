#pragma once
#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace dh {

// A colour as it is written (display gamma 2.2) turned into the linear light the shaders sum.
inline float ToLinear(float c) { return std::pow(std::max(c, 0.0f), 2.2f); }
inline Vector3 Linear(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

}  // namespace dh
