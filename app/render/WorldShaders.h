#pragma once

namespace dh::shaders {

// The lit world: baked surfaces under the lamps that reach each object and the player's torch
// (its pool from a baked pattern, its shadow from the shadow map), a faint ambient, and fog that
// swallows everything a few metres past the light. The film (tone, vignette, grain, cold darks)
// is applied in the same pass, so no pixel is touched twice. Variants are compiled per quality
// level with MAX_LIGHTS, SHADOW_TAPS (0: no shadow) and LAMP_HIGHLIGHTS; WALL is an old
// building's wall: wainscot below the rail, plaster above, a skirting board at the floor.
inline constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec3 uSurfaceScale;  // the object's size along its own axes, in metres
uniform int uMapping;        // 0: the face's own plane, 1: the mesh's wrap, 2: the face once (0 to 1)
uniform vec2 uWrapSize;      // metres the mesh's wrap spans (mapping 1)
uniform vec2 uTileInverse;   // one over the metres a texture repeat covers
out vec3 vWorld;
out vec3 vNormal;
out vec2 vTex;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vec2 t;
    if (uMapping == 0) {
        // The two surface coordinates of the face, in metres, picked by the face's own axis.
        vec3 s = aPosition * uSurfaceScale;
        vec3 n = abs(aNormal);
        if (n.y >= n.x && n.y >= n.z) t = s.xz;
        else if (n.x >= n.z) t = s.zy;
        else t = s.xy;
    } else if (uMapping == 1) {
        t = aUv * uWrapSize;
    } else {
        t = aUv;
    }
    vTex = t * uTileInverse;
    gl_Position = uViewProj * world;
}
)";

// Shared by the world and the backdrop: display tone and the film over it.
inline constexpr const char* kFilm = R"(
uniform vec2 uTargetSize;
uniform vec2 uAspect;
uniform float uTime;
uniform float uGrain;
float FilmHash(vec2 p) {
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}
// Filmic roll-off and display gamma, then darker corners, grain like cheap film, and darks that
// lean toward blue-green.
vec3 Film(vec3 c) {
    c = c / (1.0 + c);
    c = pow(c, vec3(1.0 / 2.2));
    vec2 q = (gl_FragCoord.xy / uTargetSize - 0.5) * uAspect;
    c *= mix(0.35, 1.0, smoothstep(1.05, 0.25, length(q)));
    float grain = FilmHash(gl_FragCoord.xy + fract(uTime * 7.3) * 100.0) - 0.5;
    c += grain * uGrain * (0.35 + c);
    float luma = dot(c, vec3(0.3, 0.59, 0.11));
    c = mix(c, vec3(luma) * vec3(0.85, 1.0, 1.05), 0.25);
    return max(c, 0.0);
}
)";

inline constexpr const char* kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vTex;
layout(location = 0) out vec4 fragColor;

uniform sampler2D uSurface;    // sqrt(shade / 2) or sqrt(colour / 2); alpha: plaster streaks
#ifdef WALL
uniform sampler2D uWainscot;
#endif
uniform vec3 uTint;            // linear colour the shade multiplies (white for coloured textures)
uniform float uAlpha;
uniform float uShine;
uniform float uEmission;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;

uniform int uLightCount;
uniform vec4 uLightPosition[MAX_LIGHTS];   // xyz, w: 1 for a point or spot, 0 for a direction
uniform vec4 uLightColor[MAX_LIGHTS];      // rgb times intensity, w: one over the range squared
uniform vec4 uLightDirection[MAX_LIGHTS];  // a spot's axis, w: cosine of its half angle (-2: none)

uniform vec3 uTorchPosition;
uniform vec4 uTorchColor;                  // rgb times intensity (0: no torch), w: one over range squared
uniform mat4 uTorchMatrix;                 // world to the torch's clip space
uniform sampler2D uTorchPool;
uniform float uTorchNormalOffset;          // metres per metre from the torch the lookup moves out
#if SHADOW_TAPS > 0
uniform highp sampler2DShadow uShadow;
uniform vec2 uShadowTexel;                 // softness: the filter's step, in shadow-map units

float Shadow(vec3 s) {
#if SHADOW_TAPS == 1
    return texture(uShadow, s);
#else
    vec2 o = uShadowTexel;
    float sum = texture(uShadow, s + vec3(o * vec2(-1.5, -0.5), 0.0)) + texture(uShadow, s + vec3(o * vec2(0.5, -1.5), 0.0)) +
                texture(uShadow, s + vec3(o * vec2(1.5, 0.5), 0.0)) + texture(uShadow, s + vec3(o * vec2(-0.5, 1.5), 0.0));
#if SHADOW_TAPS == 8
    sum += texture(uShadow, s + vec3(o * vec2(-2.5, 2.0), 0.0)) + texture(uShadow, s + vec3(o * vec2(2.5, -2.0), 0.0)) +
           texture(uShadow, s + vec3(o * vec2(-2.0, -2.5), 0.0)) + texture(uShadow, s + vec3(o * vec2(2.0, 2.5), 0.0));
#endif
    return sum / float(SHADOW_TAPS);
#endif
}
#endif

vec3 Shade(vec4 t) { return t.rgb * t.rgb * 2.0; }

vec3 Albedo() {
    vec4 t = texture(uSurface, vTex);
    vec3 albedo = Shade(t) * uTint;
    // Damp streaks running down from the ceiling, strongest high on the wall.
    albedo = mix(albedo, albedo * vec3(0.55, 0.5, 0.38), t.a * 0.6 * smoothstep(2.6, 0.5, vWorld.y));
#ifdef WALL
    vec3 wainscot = Shade(texture(uWainscot, vTex * 2.0)) * vec3(0.11, 0.14, 0.11);
    vec3 wall = vWorld.y < 1.0 ? wainscot : albedo;
    wall = mix(wall, vec3(0.09, 0.06, 0.04), smoothstep(0.03, 0.0, abs(vWorld.y - 1.0)));
    albedo = vWorld.y < 0.12 ? vec3(0.06, 0.04, 0.03) : wall;
#endif
    return albedo;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-4);
    vec3 albedo = Albedo();

    // A faint sky-less ambient: a little more from above than from below.
    vec3 light = uAmbient * (0.7 + 0.3 * n.y);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= uLightCount) break;
        vec4 p = uLightPosition[i];
        vec3 d = p.xyz - vWorld * p.w;
        float d2 = max(dot(d, d), 1e-8);
        float x2 = d2 * uLightColor[i].w;
        if (x2 < 1.0) {
            vec3 l = d * inversesqrt(d2);
            float fall = 1.0 - x2 * x2;
            float attenuation = fall * fall / (1.0 + 9.0 * x2);
            float cosOuter = uLightDirection[i].w;
            attenuation *= smoothstep(cosOuter, mix(cosOuter, 1.0, 0.3), dot(-l, uLightDirection[i].xyz));
            float diffuse = max(dot(n, l), 0.0);
            vec3 colour = uLightColor[i].rgb * attenuation;
            light += colour * diffuse;
#ifdef LAMP_HIGHLIGHTS
            specular += colour * pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * uShine * diffuse;
#endif
        }
    }

    // The torch: its pool and its shadow both from where it sees this point.
    vec3 d = uTorchPosition - vWorld;
    float d2 = max(dot(d, d), 1e-8);
    float x2 = d2 * uTorchColor.w;
    if (x2 < 1.0) {
        float reach = sqrt(d2);
        vec4 q = uTorchMatrix * vec4(vWorld + n * (uTorchNormalOffset * reach), 1.0);
        if (q.w > 0.0) {
            vec3 s = q.xyz / q.w * 0.5 + 0.5;
            vec3 l = d / reach;
            float fall = 1.0 - x2 * x2;
            float attenuation = fall * fall / (1.0 + 9.0 * x2) * Shade(texture(uTorchPool, s.xy)).r;
#if SHADOW_TAPS > 0
            attenuation *= Shadow(s);
#endif
            float diffuse = max(dot(n, l), 0.0);
            vec3 colour = uTorchColor.rgb * attenuation;
            light += colour * diffuse;
            specular += colour * pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * uShine * diffuse;
        }
    }
    vec3 c = albedo * light + specular * 0.25 + albedo * uEmission * 2.0;

    float fog = distance * uFogDensity;
    c = mix(uFogColor, c, exp(-fog * fog));
    fragColor = vec4(Film(c), uAlpha);
}
)";

// What no surface covers: the fog's colour through the same film, drawn behind everything.
inline constexpr const char* kBackdropVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackdropFragment = R"(
layout(location = 0) out vec4 fragColor;
uniform vec3 uFogColor;
void main() { fragColor = vec4(Film(uFogColor), 1.0); }
)";

// The torch's shadow map: depth only, seen from the torch.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

}  // namespace dh::shaders
