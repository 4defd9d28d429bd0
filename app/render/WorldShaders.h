#pragma once

namespace dh::shaders {

// The lit world: baked surfaces under the lamps that reach each object and the player's torch
// (its pool from the beam's shape, its shadow from the shadow map), a faint ambient, and fog that
// swallows everything a few metres past the light. The film (tone, vignette, grain, cold darks)
// is applied in the same pass, so no pixel is touched twice. Variants are compiled per quality
// level (SHADOW_TAPS, 0: no shadow; LAMP_HIGHLIGHTS; VERTEX_LIGHT) and per object: LAMPS, the
// number of lamps that reach it; TORCH for what the torch reaches (the rest skips its work
// entirely); WALL for an old building's wall (wainscot below the rail, plaster above, a skirting
// board at the floor). Both stages get the same defines and kLighting.
//
// VERTEX_LIGHT (the phone's levels) works the ambient, the fog and the torch's reach and angle
// out per vertex, on meshes cut into cells small enough for that (BuildGridMesh), and adds the
// lamps' light the vertex brings (worked out on the processor and kept while nothing changes:
// LampLight), so those programs have LAMPS 0; a pixel then reads its surface, the torch's pool and
// its shadow, multiplies and grades. Without it (a desktop's levels) every pixel works out all of
// its light.
inline constexpr const char* kLighting = R"(
uniform vec3 uEye;
#if LAMPS > 0
uniform vec4 uLightPosition[LAMPS];   // xyz, w: 1 for a point or spot, 0 for a direction
uniform vec4 uLightColor[LAMPS];      // rgb times intensity, w: one over the range squared
uniform vec4 uLightDirection[LAMPS];  // a spot's axis, w: cosine of its half angle (-2: none)
#endif
uniform vec3 uTorchPosition;
uniform vec4 uTorchColor;                  // rgb times intensity (0: no torch), w: one over range squared
uniform mat4 uTorchMatrix;                 // world to the torch's clip space
uniform float uTorchNormalOffset;          // metres per metre from the torch the lookup moves out

// A highlight's falloff: the cosine to the 32nd power, by squaring.
float Glint(float c) {
    c = max(c, 0.0);
    c *= c;
    c *= c;
    c *= c;
    c *= c;
    return c * c;
}

// One lamp's light on the point `world` (0 past its range), its glint added to `specular`.
vec3 Lamp(vec3 world, vec4 p, vec4 colourRange, vec4 axis, vec3 n, vec3 v, float shine, inout vec3 specular) {
    vec3 d = p.xyz - world * p.w;
    float d2 = max(dot(d, d), 1e-8);
    float x2 = d2 * colourRange.w;
    vec3 l = d * inversesqrt(d2);
    float fall = max(1.0 - x2 * x2, 0.0);
    float attenuation = fall * fall / (1.0 + 9.0 * x2);
    attenuation *= smoothstep(axis.w, mix(axis.w, 1.0, 0.3), dot(-l, axis.xyz));
    float diffuse = max(dot(n, l), 0.0);
    vec3 colour = colourRange.rgb * attenuation;
#ifdef LAMP_HIGHLIGHTS
    specular += colour * Glint(dot(n, normalize(l + v))) * shine * diffuse;
#endif
    return colour * diffuse;
}

// The ambient and every lamp of this object on a point, written out lamp by lamp for exactly
// this object's lamps: a software rasteriser (and many a phone) runs every branch of a shader,
// so a lamp that does not reach costs nothing only when it is not in the code at all.
vec3 Lamps(vec3 world, vec3 n, vec3 v, vec3 ambient, float shine, inout vec3 specular) {
    // A faint sky-less ambient: a little more from above than from below.
    vec3 light = ambient * (0.7 + 0.3 * n.y);
#if LAMPS > 0
    light += Lamp(world, uLightPosition[0], uLightColor[0], uLightDirection[0], n, v, shine, specular);
#endif
#if LAMPS > 1
    light += Lamp(world, uLightPosition[1], uLightColor[1], uLightDirection[1], n, v, shine, specular);
#endif
#if LAMPS > 2
    light += Lamp(world, uLightPosition[2], uLightColor[2], uLightDirection[2], n, v, shine, specular);
#endif
#if LAMPS > 3
    light += Lamp(world, uLightPosition[3], uLightColor[3], uLightDirection[3], n, v, shine, specular);
#endif
#if LAMPS > 4
    light += Lamp(world, uLightPosition[4], uLightColor[4], uLightDirection[4], n, v, shine, specular);
#endif
#if LAMPS > 5
    light += Lamp(world, uLightPosition[5], uLightColor[5], uLightDirection[5], n, v, shine, specular);
#endif
#if LAMPS > 6
    light += Lamp(world, uLightPosition[6], uLightColor[6], uLightDirection[6], n, v, shine, specular);
#endif
#if LAMPS > 7
    light += Lamp(world, uLightPosition[7], uLightColor[7], uLightDirection[7], n, v, shine, specular);
#endif
    return light;
}

// How much of the torch reaches a point before its pool and shadow: the fall with distance and
// the angle to the surface, in x; its glint in y. `l` is toward the torch.
vec2 TorchReach(vec3 world, vec3 n, vec3 v, float shine, out vec3 l) {
    vec3 d = uTorchPosition - world;
    float d2 = max(dot(d, d), 1e-8);
    float x2 = d2 * uTorchColor.w;
    l = d * inversesqrt(d2);
    float fall = max(1.0 - x2 * x2, 0.0);
    float attenuation = fall * fall / (1.0 + 9.0 * x2);
    float diffuse = max(dot(n, l), 0.0);
    return attenuation * diffuse * vec2(1.0, Glint(dot(n, normalize(l + v))) * shine);
}

// Where the torch sees a point, moved out along the normal a little with the distance (so a lit
// face does not shadow itself), as projective coordinates of its shadow map (0 to 1 after the
// divide).
vec4 TorchClip(vec3 world, vec3 n) {
    float reach = length(uTorchPosition - world);
    vec4 q = uTorchMatrix * vec4(world + n * (uTorchNormalOffset * reach), 1.0);
    return vec4(q.xyz * 0.5 + q.w * 0.5, q.w);
}
)";

// The frame's buffer holds the world's vertices in world space (FrameGeometry): every object of
// a batch goes through the same values, and what differs between them rides on the vertex.
inline constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;  // world space
layout(location = 1) in vec3 aNormal;    // world space, not yet of unit length
layout(location = 2) in vec2 aTex;       // in texture repeats
layout(location = 3) in vec3 aTint;      // linear colour the texture's shade multiplies
layout(location = 4) in vec2 aMaterial;  // x: shine, y: glow
layout(location = 5) in vec3 aLamp;      // the lamps' light, worked out beforehand (VERTEX_LIGHT)
uniform mat4 uViewProj;
out vec2 vTex;
#ifdef VERTEX_LIGHT
uniform vec3 uAmbient;
uniform float uFogDensity;
uniform bool uTwoSided;      // lit on the side that faces the eye
out float vHeight;
out vec4 vLight;             // rgb: lamps, ambient and glow through the fog; a: how much fog hides
#ifdef TORCH
out vec4 vTorch;             // rgb: the torch's light before its pool and shadow; a: its glint
out vec4 vTorchClip;
#endif
#else
out vec3 vWorld;
out vec3 vNormal;
out vec3 vTint;
out vec2 vMaterial;
#endif
void main() {
    vTex = aTex;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
#ifdef VERTEX_LIGHT
    vec3 n = normalize(aNormal);
    vec3 toEye = uEye - aPosition;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-4);
    if (uTwoSided && dot(n, v) < 0.0) n = -n;
    float fog = distance * uFogDensity;
    float clear = exp2(-1.442695 * fog * fog);
    vec3 unused = vec3(0.0);
    vec3 light = Lamps(aPosition, n, v, uAmbient, aMaterial.x, unused) + aLamp + aMaterial.y * 2.0;
    // A surface's colour multiplies all the light it takes, so it is folded in here, once a
    // vertex; a wall's colour is the wall's own, below and above its rail.
#ifndef WALL
    light *= aTint;
#endif
    vLight = vec4(light * clear, 1.0 - clear);
    vHeight = aPosition.y;
#ifdef TORCH
    vec3 l;
    vec2 reach = TorchReach(aPosition, n, v, aMaterial.x, l) * clear;
    vec3 torch = uTorchColor.rgb * reach.x;
#ifndef WALL
    torch *= aTint;
#endif
    vTorch = vec4(torch, reach.y * 0.25);
    vTorchClip = TorchClip(aPosition, n);
#endif
#else
    vWorld = aPosition;
    vNormal = aNormal;
    vTint = aTint;
    vMaterial = aMaterial;
#endif
}
)";

// Display tone and the film over it, applied by the world pass to every surface it draws.
inline constexpr const char* kFilm = R"(
uniform vec2 uTargetSize;
uniform vec2 uAspect;
uniform float uTime;
uniform float uGrain;
uniform float uGamma;  // the player's display gamma, 1 as drawn
float FilmHash(vec2 p) {
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}
// Filmic roll-off and display gamma, then darker corners, grain like cheap film, and darks that
// lean toward blue-green.
vec3 Film(vec3 c) {
    c = c / (1.0 + c);
    // Display gamma (the power 1 / 2.2) from a square root and a small polynomial in it, within
    // 2 % over the range that shows: a power per channel is dear on a phone and dearer in software.
    vec3 s = sqrt(c);
    c = s * (1.291 + s * (-0.613 + s * 0.322));
    vec2 q = (gl_FragCoord.xy / uTargetSize - 0.5) * uAspect;
    c *= mix(0.35, 1.0, smoothstep(1.05, 0.25, length(q)));
    float grain = FilmHash(gl_FragCoord.xy + fract(uTime * 7.3) * 100.0) - 0.5;
    c += grain * uGrain * (0.35 + c);
    float luma = dot(c, vec3(0.3, 0.59, 0.11));
    c = mix(c, vec3(luma) * vec3(0.85, 1.0, 1.05), 0.25);
    c = max(c, 0.0);
    // Last, so it lifts or deepens the whole graded picture; compiled in only when asked for.
#ifdef DISPLAY_GAMMA
    c = pow(c, vec3(1.0 / uGamma));
#endif
    return c;
}
)";

inline constexpr const char* kWorldFragment = R"(
in vec2 vTex;
#ifdef VERTEX_LIGHT
in float vHeight;
in vec4 vLight;
#ifdef TORCH
in vec4 vTorch;
in vec4 vTorchClip;
#endif
#define SURFACE_TINT vec3(1.0)
#else
in vec3 vWorld;
in vec3 vNormal;
in vec3 vTint;
in vec2 vMaterial;
#define SURFACE_TINT vTint
#endif
layout(location = 0) out vec4 fragColor;

uniform sampler2D uSurface;    // sqrt(shade / 2) or sqrt(colour / 2); alpha: plaster streaks
uniform vec3 uTint;            // a wall's linear colour above the rail
uniform float uAlpha;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uTorchWiden;     // tan(half angle)^2 / 3: how the cone's angle grows off its axis

#if SHADOW_TAPS > 0
uniform highp sampler2DShadow uShadow;
uniform vec2 uShadowTexel;                 // softness: the filter's step, in shadow-map units

float Shadow(vec3 s) {
#if SHADOW_TAPS == 1
    return texture(uShadow, s);
#else
    vec2 o = uShadowTexel;
    float sum = texture(uShadow, s + vec3(o * vec2(-1.5, -0.5), 0.0)) +
                texture(uShadow, s + vec3(o * vec2(0.5, -1.5), 0.0)) +
                texture(uShadow, s + vec3(o * vec2(1.5, 0.5), 0.0)) +
                texture(uShadow, s + vec3(o * vec2(-0.5, 1.5), 0.0));
#if SHADOW_TAPS == 8
    sum += texture(uShadow, s + vec3(o * vec2(-2.5, 2.0), 0.0)) + texture(uShadow, s + vec3(o * vec2(2.5, -2.0), 0.0)) +
           texture(uShadow, s + vec3(o * vec2(-2.0, -2.5), 0.0)) + texture(uShadow, s + vec3(o * vec2(2.0, 2.5), 0.0));
#endif
    return sum / float(SHADOW_TAPS);
#endif
}
#endif

vec3 Shade(vec4 t) { return t.rgb * t.rgb * 2.0; }

#ifdef TORCH
// A hand torch: a hot centre fading out across the cone, a faint darker ring and a soft rim, by
// the angle from the beam's axis over the cone's half angle. `r` is the distance from the axis
// on the torch's own picture plane (1 at the cone's edge); the angle follows from it closely.
float TorchPool(float r) {
    float a = r * (1.0 + uTorchWiden * (1.0 - r * r));
    float cone = 1.0 - smoothstep(0.72, 1.0, a);
    return cone * (0.35 + 0.95 * exp(-a * a * 3.5) - 0.08 * smoothstep(0.5, 0.62, a) * smoothstep(0.8, 0.66, a));
}

// The pool and the shadow where the torch sees this point (`clip` from TorchClip).
float TorchLit(vec4 clip) {
    vec3 s = clip.xyz / clip.w;
    float lit = clip.w > 0.0 ? TorchPool(length(s.xy * 2.0 - 1.0)) : 0.0;
#if SHADOW_TAPS > 0
    lit *= Shadow(s);
#endif
    return lit;
}
#endif

vec3 Albedo(float height) {
    vec4 t = texture(uSurface, vTex);
#ifdef WALL
    vec3 shade = Shade(t);
    vec3 albedo = shade.r * uTint;
#else
    vec3 albedo = Shade(t) * SURFACE_TINT;
#endif
    // Damp streaks running down from the ceiling, strongest high on the wall.
    albedo = mix(albedo, albedo * vec3(0.55, 0.5, 0.38), t.a * 0.6 * smoothstep(2.6, 0.5, height));
#ifdef WALL
    vec3 wainscot = shade.g * vec3(0.11, 0.14, 0.11);
    vec3 wall = height < 1.0 ? wainscot : albedo;
    wall = mix(wall, vec3(0.09, 0.06, 0.04), smoothstep(0.03, 0.0, abs(height - 1.0)));
    albedo = height < 0.12 ? vec3(0.06, 0.04, 0.03) : wall;
#endif
    return albedo;
}

void main() {
#ifdef VERTEX_LIGHT
    vec3 albedo = Albedo(vHeight);
    vec3 light = vLight.rgb;
    vec3 glint = vec3(0.0);
#ifdef TORCH
    float lit = TorchLit(vTorchClip);
    light += vTorch.rgb * lit;
    glint = uTorchColor.rgb * (vTorch.a * lit);
#endif
    vec3 c = albedo * light + glint + uFogColor * vLight.a;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-4);
    vec3 albedo = Albedo(vWorld.y);
    vec3 specular = vec3(0.0);
    vec3 light = Lamps(vWorld, n, v, uAmbient, vMaterial.x, specular);
#ifdef TORCH
    // The torch: its reach, its pool and its shadow, from where it sees this point.
    vec3 l;
    vec2 reach = TorchReach(vWorld, n, v, vMaterial.x, l) * TorchLit(TorchClip(vWorld, n));
    light += uTorchColor.rgb * reach.x;
    specular += uTorchColor.rgb * reach.y;
#endif
    vec3 c = albedo * light + specular * 0.25 + albedo * vMaterial.y * 2.0;
    float fog = distance * uFogDensity;
    c = mix(uFogColor, c, exp2(-1.442695 * fog * fog));
#endif
    fragColor = vec4(Film(c), uAlpha);
}
)";

// The world's smaller target stretched over the window, filtered, drawn over kFullScreenVertex.
inline constexpr const char* kUpscaleFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// The torch's shadow map: depth only, seen from the torch.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;  // world space
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

}  // namespace dh::shaders
