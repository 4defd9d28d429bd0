#include "engine/platform/RandomSource.h"

#include <algorithm>

namespace dh {

RandomSource::RandomSource(uint32_t seed) : engine(seed) {}

void RandomSource::Seed(uint32_t seed) { engine.seed(seed); }

float RandomSource::Value() {
    // 24 bits fill a float's mantissa exactly, and one correctly rounded division reaches 1 itself.
    constexpr float kTop = 16777215.0f;  // 2^24 - 1
    return static_cast<float>(static_cast<uint32_t>(engine()) >> 8) / kTop;
}

float RandomSource::Range(float min, float max) {
    double t = Value();
    double value = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
    // Rounding to float could step just past a bound.
    return std::clamp(static_cast<float>(value), std::min(min, max), std::max(min, max));
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Draws from the incomplete last block are rejected; a plain modulo would favour small values.
    constexpr uint64_t kOutcomes = uint64_t{1} << 32;
    uint64_t limit = kOutcomes - kOutcomes % span;
    uint64_t draw;
    do {
        draw = static_cast<uint32_t>(engine());
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

Vector3 RandomSource::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the density even; scaling a direction by a random
    // radius would crowd points toward the centre.
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace dh
