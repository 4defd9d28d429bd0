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

// The interface's quads, in pixels.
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

// Interface shapes, one program per kind (SHAPE: 0 plain rectangle, 1 rounded or bordered
// rectangle, 2 circle, 3 ring, 4 triangle pointing up, 5 glyphs from the font atlas, 6 vignette
// (colour creeping in from the edges, clear in the middle: a hurt overlay), 7 splatter (irregular
// blots)). A software rasteriser and many phones run every branch of a shader, so a plain panel
// pays for no distance maths and no noise only when they are not in its program at all.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform vec2 uSize;      // the rectangle in pixels
uniform vec4 uParams;    // x: corner radius, y: border width, z: ring thickness (pixels)
uniform vec4 uBorderColor;  // alpha 0 without a border
uniform sampler2D uAtlas;
void main() {
#if SHAPE == 0
    fragColor = uColor;
#elif SHAPE == 5
    fragColor = vec4(uColor.rgb, uColor.a * texture(uAtlas, vUv).r);
#elif SHAPE >= 6
    vec2 q = vUv * 2.0 - 1.0;
    float n = Noise(vUv * 9.0) * 0.6 + Noise(vUv * 23.0) * 0.4;
#if SHAPE == 6
    float a = smoothstep(0.55, 1.25, length(q) + (n - 0.5) * 0.5);
#else
    float a = smoothstep(0.74, 0.8, n) * smoothstep(1.3, 0.5, length(q));
#endif
    fragColor = vec4(uColor.rgb * (0.7 + 0.3 * n), uColor.a * a);
#else
    vec2 p = (vUv - 0.5) * uSize;
    vec2 halfSize = uSize * 0.5;
#if SHAPE == 1
    float r = min(uParams.x, min(halfSize.x, halfSize.y));
    vec2 e = abs(p) - halfSize + r;
    float d = length(max(e, 0.0)) + min(max(e.x, e.y), 0.0) - r;
#elif SHAPE == 2
    float d = length(p) - min(halfSize.x, halfSize.y);
#elif SHAPE == 3
    float d = abs(length(p) - min(halfSize.x, halfSize.y) + uParams.z * 0.5) - uParams.z * 0.5;
#else
    vec2 q = vec2(abs(p.x), p.y);
    float d = max(dot(q - vec2(0.0, halfSize.y), normalize(vec2(2.0 * halfSize.y, halfSize.x))), -halfSize.y - p.y);
#endif
    float inside = clamp(0.5 - d, 0.0, 1.0);
    float border = clamp(0.5 - abs(d + uParams.y * 0.5) + uParams.y * 0.5, 0.0, 1.0);
    vec4 c = mix(uColor, uBorderColor, border * uBorderColor.a);
    fragColor = vec4(c.rgb, c.a * inside);
#endif
}
)";

}  // namespace dh::shaders
