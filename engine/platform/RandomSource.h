#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Vector3.h"

namespace dh {

// The game's only source of chance. The standard engine gives the same raw numbers on every standard
// library, but the standard distributions do not, so every value here is derived from the raw output
// by our own arithmetic: a seed then replays the same game everywhere.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0);
    void Seed(uint32_t seed);

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform between min and max, both ends included; the bounds may come in either order.
    float Range(float min, float max);
    // Uniform in [min, maxExclusive); min when that range is empty.
    int Range(int min, int maxExclusive);
    // Uniform in the ball of radius 1 (not just on its surface).
    Vector3 InsideUnitSphere();

private:
    std::mt19937 engine;
};

}  // namespace dh
