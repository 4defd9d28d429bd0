#pragma once

namespace dh::shaders {

// A triangle that covers the whole target, with texture coordinates 0 to 1 over the visible
// part: the pass that stretches the world's smaller target over the window and the pass that
// bakes the surfaces both draw it.
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Interface shapes drawn as signed distances inside their rectangle, so they stay crisp at any
// window size: 0 rect (rounded corners, border), 1 circle, 2 ring, 3 triangle pointing up,
// 4 glyphs from the font atlas, 5 vignette (colour creeping in from the edges, clear in the
// middle: a hurt overlay), 6 splatter (irregular blots).
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform int uShape;
uniform vec4 uColor;
uniform vec2 uSize;      // the rectangle in pixels
uniform vec4 uParams;    // x: corner radius, y: border width, z: ring thickness (pixels)
uniform vec4 uBorderColor;
uniform sampler2D uAtlas;
float Box(vec2 p, vec2 halfSize, float r) {
    vec2 d = abs(p) - halfSize + r;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
}
void main() {
    if (uShape == 5 || uShape == 6) {
        vec2 q = vUv * 2.0 - 1.0;
        float n = Noise(vUv * 9.0) * 0.6 + Noise(vUv * 23.0) * 0.4;
        float a;
        if (uShape == 5) a = smoothstep(0.55, 1.25, length(q) + (n - 0.5) * 0.5);
        else a = smoothstep(0.74, 0.8, n) * smoothstep(1.3, 0.5, length(q));
        fragColor = vec4(uColor.rgb * (0.7 + 0.3 * n), uColor.a * a);
        return;
    }
    if (uShape == 4) {
        float a = texture(uAtlas, vUv).r;
        fragColor = vec4(uColor.rgb, uColor.a * a);
        return;
    }
    vec2 p = (vUv - 0.5) * uSize;
    vec2 halfSize = uSize * 0.5;
    float d;
    if (uShape == 1) d = length(p) - min(halfSize.x, halfSize.y);
    else if (uShape == 2) d = abs(length(p) - min(halfSize.x, halfSize.y) + uParams.z * 0.5) - uParams.z * 0.5;
    else if (uShape == 3) {
        vec2 q = vec2(abs(p.x), p.y);
        d = max(dot(q - vec2(0.0, halfSize.y), normalize(vec2(2.0 * halfSize.y, halfSize.x))), -halfSize.y - p.y);
    } else d = Box(p, halfSize, min(uParams.x, min(halfSize.x, halfSize.y)));
    float inside = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = uColor;
    if (uParams.y > 0.0) {
        float border = clamp(0.5 - abs(d + uParams.y * 0.5) + uParams.y * 0.5, 0.0, 1.0);
        c = mix(c, uBorderColor, border * uBorderColor.a);
    }
    fragColor = vec4(c.rgb, c.a * inside);
}
)";

}  // namespace dh::shaders
