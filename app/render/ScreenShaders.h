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

// The interface's quads, in pixels, each vertex with its shape's own values.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSize;      // the rectangle in pixels
layout(location = 4) in vec4 aParams;    // x: corner radius, y: border width, z: ring thickness (pixels)
layout(location = 5) in vec4 aBorderColor;  // alpha 0 without a border
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
flat out vec2 vSize;
flat out vec4 vParams;
flat out vec4 vBorderColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSize = aSize;
    vParams = aParams;
    vBorderColor = aBorderColor;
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
// The shape's own values, the same over all of it.
flat in vec4 vColor;
flat in vec2 vSize;
flat in vec4 vParams;
flat in vec4 vBorderColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uAtlas;
void main() {
#if SHAPE == 0
    fragColor = vColor;
#elif SHAPE == 5
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
#elif SHAPE >= 6
    vec2 q = vUv * 2.0 - 1.0;
    float n = Noise(vUv * 9.0) * 0.6 + Noise(vUv * 23.0) * 0.4;
#if SHAPE == 6
    float a = smoothstep(0.55, 1.25, length(q) + (n - 0.5) * 0.5);
#else
    float a = smoothstep(0.74, 0.8, n) * smoothstep(1.3, 0.5, length(q));
#endif
    fragColor = vec4(vColor.rgb * (0.7 + 0.3 * n), vColor.a * a);
#else
    vec2 p = (vUv - 0.5) * vSize;
    vec2 halfSize = vSize * 0.5;
#if SHAPE == 1
    float r = min(vParams.x, min(halfSize.x, halfSize.y));
    vec2 e = abs(p) - halfSize + r;
    float d = length(max(e, 0.0)) + min(max(e.x, e.y), 0.0) - r;
#elif SHAPE == 2
    float d = length(p) - min(halfSize.x, halfSize.y);
#elif SHAPE == 3
    float d = abs(length(p) - min(halfSize.x, halfSize.y) + vParams.z * 0.5) - vParams.z * 0.5;
#else
    vec2 q = vec2(abs(p.x), p.y);
    float d = max(dot(q - vec2(0.0, halfSize.y), normalize(vec2(2.0 * halfSize.y, halfSize.x))), -halfSize.y - p.y);
#endif
    float inside = clamp(0.5 - d, 0.0, 1.0);
    float border = clamp(0.5 - abs(d + vParams.y * 0.5) + vParams.y * 0.5, 0.0, 1.0);
    vec4 c = mix(vColor, vBorderColor, border * vBorderColor.a);
    fragColor = vec4(c.rgb, c.a * inside);
#endif
}
)";

}  // namespace dh::shaders
