#pragma once

namespace dh::shaders {

// Value noise shared by the fragment shaders that draw procedural surfaces and interface shapes;
// placed before their own source, after the version line.
inline constexpr const char* kValueNoise = R"(
float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
)";

}  // namespace dh::shaders
