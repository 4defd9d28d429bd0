#pragma once
#include <cmath>

namespace dh {

// Scalar helpers shared by gameplay code: clamping, easing and angle arithmetic in degrees.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static constexpr float Abs(float v) { return v < 0 ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // Zero counts as positive so that a direction derived from it is never zero.
    static constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

    static constexpr float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
    static constexpr int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    // Where v lies between a and b as a fraction in [0, 1]; an empty range gives 0 instead of dividing by zero.
    static constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

    // Steps current toward target by at most maxDelta and never overshoots.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        float d = target - current;
        if (Abs(d) <= maxDelta) return target;
        return current + Sign(d) * maxDelta;
    }

    // Equality with a tolerance relative to the operands' size, floored at a few float epsilons.
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), 1.1920929e-7f * 8);
    }

    // t wrapped into [0, length). Rounding can land a tiny negative t exactly on length; that folds to 0.
    static float Repeat(float t, float length) {
        float r = t - std::floor(t / length) * length;
        if (r >= length || r < 0) return 0.0f;
        return r;
    }
    // Goes 0 → length → 0 as t grows, period 2·length.
    static float PingPong(float t, float length) {
        float r = Repeat(t, length * 2);
        return length - Abs(r - length);
    }

    // Shortest signed turn from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        return d > 180.0f ? d - 360.0f : d;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    // Like MoveTowards but the shorter way round; the result is not wrapped into [0, 360).
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        return MoveTowards(current, current + d, maxDelta);
    }
};

}  // namespace dh
