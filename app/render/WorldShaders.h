#pragma once

namespace dh::shaders {

// The lit world: procedural surfaces under a handful of point and spot lights, a faint ambient,
// and fog that swallows everything a few metres past the light. The output is already
// tone-mapped and in display gamma, so an 8-bit target keeps the dark shades smooth.
inline constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec3 uSurfaceScale;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vSurface;
out vec3 vLocalNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vSurface = aPosition * uSurfaceScale;
    vLocalNormal = aNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vSurface;
in vec3 vLocalNormal;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;

#define MAX_LIGHTS 8
uniform int uLightCount;
uniform vec4 uLightPosition[MAX_LIGHTS];  // xyz, range
uniform vec4 uLightColor[MAX_LIGHTS];     // rgb times intensity, type (0 point, 1 spot, 2 directional)
uniform vec4 uLightDirection[MAX_LIGHTS]; // xyz, cosine of the cone's half angle
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec4 uColor;
uniform vec3 uColor2;
uniform int uSurface;      // 0 plain, 1 wood, 2 plaster, 3 tiles, 4 paper, 5 painting, 6 metal, 7 building, 8 fabric, 9 skin
uniform vec4 uParams;      // x: pattern scale, y: torn, z: variant, w: roughness
uniform float uEmission;

float Fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) {
        s += a * Noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return s;
}
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// The two surface coordinates of the face, in metres, picked by the face's own axis.
vec2 FaceCoords(out int axis) {
    vec3 n = abs(vLocalNormal);
    if (n.y >= n.x && n.y >= n.z) { axis = 1; return vSurface.xz; }
    if (n.x >= n.z) { axis = 0; return vSurface.zy; }
    axis = 2;
    return vSurface.xy;
}

vec3 Wood(vec2 p, vec3 base, float scale) {
    float plank = 0.16 * scale;
    float row = floor(p.x / plank);
    float along = p.y + Hash(vec2(row, 3.0)) * 3.0;
    float joint = floor(along / (1.4 * scale));
    float tone = 0.75 + 0.5 * Hash(vec2(row, joint));
    float grain = Fbm(vec2(p.x * 40.0 / scale, along * 2.0)) * 0.6 + 0.5 * sin((p.x * 90.0 + Fbm(vec2(along * 3.0, row)) * 6.0));
    vec3 c = base * tone * (0.8 + 0.25 * grain);
    float seamX = smoothstep(0.0, 0.006, abs(fract(p.x / plank) - 0.0) * plank) * smoothstep(0.0, 0.006, (1.0 - fract(p.x / plank)) * plank);
    float seamY = smoothstep(0.0, 0.004, fract(along / (1.4 * scale)) * 1.4 * scale);
    return c * mix(0.25, 1.0, seamX * seamY);
}

vec3 Plaster(vec2 p, vec3 base, float height) {
    float mottle = Fbm(p * 3.0);
    float stain = smoothstep(0.45, 0.85, Fbm(p * 0.6 + vec2(7.0, 3.0)));
    float streak = smoothstep(0.6, 0.95, Noise(vec2(p.x * 9.0, p.y * 0.4))) * smoothstep(2.6, 0.5, height);
    vec3 c = base * (0.82 + 0.3 * mottle);
    c *= 1.0 - 0.45 * stain;
    c = mix(c, c * vec3(0.55, 0.5, 0.38), streak * 0.6);
    float crack = smoothstep(0.012, 0.0, abs(Fbm(p * 1.3 + vec2(2.0)) - 0.5)) * smoothstep(0.5, 0.8, Noise(p * 0.7));
    return c * (1.0 - 0.6 * crack);
}

vec3 Tiles(vec2 p, vec3 base, vec3 second, float scale) {
    float size = 0.3 * scale;
    vec2 cell = floor(p / size);
    vec2 f = fract(p / size) * size;
    float grout = smoothstep(0.0, 0.008, min(min(f.x, f.y), min(size - f.x, size - f.y)));
    float checker = mod(cell.x + cell.y, 2.0);
    vec3 c = mix(base, second, checker) * (0.85 + 0.3 * Hash(cell));
    c *= 0.85 + 0.2 * Fbm(p * 6.0);
    return mix(base * 0.2, c, grout);
}

vec3 Paper(vec2 p, vec3 base) {
    float fibre = Fbm(p * vec2(60.0, 12.0)) * 0.15;
    float lines = smoothstep(0.08, 0.0, abs(fract(p.y * 28.0) - 0.5) - 0.42) * 0.12;
    float age = smoothstep(0.3, 0.9, Fbm(p * 4.0)) * 0.25;
    return base * (0.9 + fibre - lines) * (1.0 - age * vec3(0.1, 0.25, 0.5));
}

// A dark portrait in a frame; a torn one misses its lower right part.
vec3 Painting(vec2 uv, vec3 base, float torn) {
    vec2 q = uv;
    float frame = step(0.07, q.x) * step(q.x, 0.93) * step(0.07, q.y) * step(q.y, 0.93);
    vec3 frameColor = vec3(0.22, 0.14, 0.06) * (0.7 + 0.4 * Fbm(q * 30.0));
    vec2 c = (q - vec2(0.5, 0.56)) * vec2(1.6, 1.1);
    float face = smoothstep(0.24, 0.2, length(c));
    float body = smoothstep(0.5, 0.45, length((q - vec2(0.5, 0.0)) * vec2(1.2, 1.6)));
    vec3 canvas = mix(base * 0.35, base, Fbm(q * 5.0)) * (0.7 + 0.3 * q.y);
    canvas = mix(canvas, vec3(0.55, 0.48, 0.4), face * 0.7);
    float eyes = smoothstep(0.03, 0.02, length(c - vec2(-0.09, 0.03))) + smoothstep(0.03, 0.02, length(c - vec2(0.09, 0.03)));
    canvas = mix(canvas, vec3(0.02), eyes * face);
    canvas = mix(canvas, base * 0.15, body);
    vec3 c3 = mix(frameColor, canvas, frame);
    if (torn > 0.5) {
        float edge = q.x + q.y * 0.8 + 0.08 * sin(q.y * 40.0) + 0.05 * Noise(q * 25.0);
        if (edge > 1.25) c3 = vec3(0.05, 0.045, 0.04);
    }
    return c3;
}

vec3 Surface(out float shine) {
    vec3 base = ToLinear(uColor.rgb);
    vec3 second = ToLinear(uColor2);
    float scale = uParams.x > 0.0 ? uParams.x : 1.0;
    int axis;
    vec2 p = FaceCoords(axis);
    shine = 0.15;
    if (uSurface == 1) return Wood(p, base, scale);
    if (uSurface == 2) return Plaster(p / scale, base, vWorld.y);
    if (uSurface == 3) { shine = 0.4; return Tiles(p, base, second, scale); }
    if (uSurface == 4) return Paper(vUv, base);
    if (uSurface == 5) return Painting(vUv, base, uParams.y);
    if (uSurface == 6) { shine = 0.8; return base * (0.8 + 0.3 * Noise(vec2(p.x * 200.0, p.y * 3.0))); }
    if (uSurface == 8) return base * (0.8 + 0.25 * Fbm(p * 40.0));
    if (uSurface == 9) { shine = 0.3; return base * (0.9 + 0.1 * Fbm(p * 8.0)); }
    if (uSurface == 7) {
        // An old building's default: floorboards underfoot, stained plaster on walls and ceilings,
        // a dark skirting board where walls meet the floor.
        if (vNormal.y > 0.7) return Wood(p, vec3(0.16, 0.1, 0.06), 1.0);
        vec3 plaster = Plaster(p, vec3(0.34, 0.33, 0.28), vWorld.y);
        if (vNormal.y < -0.7) return plaster * 0.8;
        vec3 wainscot = vec3(0.11, 0.14, 0.11) * (0.8 + 0.3 * Fbm(p * 4.0));
        vec3 wall = vWorld.y < 1.0 ? wainscot : plaster;
        float rail = smoothstep(0.03, 0.0, abs(vWorld.y - 1.0));
        wall = mix(wall, vec3(0.09, 0.06, 0.04), rail);
        return vWorld.y < 0.12 ? vec3(0.06, 0.04, 0.03) : wall;
    }
    return base * (0.9 + 0.12 * Fbm(p * 6.0));
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-4);
    float shine;
    vec3 albedo = Surface(shine);

    // A faint sky-less ambient: a little more from above than from below.
    vec3 light = uAmbient * (0.7 + 0.3 * n.y);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= uLightCount) break;
        vec3 l;
        float attenuation = 1.0;
        int type = int(uLightColor[i].w + 0.5);
        if (type == 2) {
            l = -uLightDirection[i].xyz;
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float r = max(uLightPosition[i].w, 0.01);
            float x = dist / r;
            attenuation = clamp(1.0 - x * x * x * x, 0.0, 1.0);
            attenuation = attenuation * attenuation / (1.0 + 9.0 * x * x);
            if (type == 1) {
                // A hand torch: a hot centre fading out across the cone, a faint darker ring and
                // a soft rim, measured in angle from the beam's axis.
                float cosOuter = uLightDirection[i].w;
                float c = clamp(dot(-l, uLightDirection[i].xyz), -1.0, 1.0);
                float a = acos(c) / max(acos(cosOuter), 1e-3);
                float cone = 1.0 - smoothstep(0.72, 1.0, a);
                float pattern = 0.35 + 0.95 * exp(-a * a * 3.5) - 0.08 * smoothstep(0.5, 0.62, a) * smoothstep(0.8, 0.66, a);
                attenuation *= cone * pattern;
            }
        }
        float diffuse = max(dot(n, l), 0.0);
        vec3 colour = uLightColor[i].rgb * attenuation;
        light += colour * diffuse;
        vec3 h = normalize(l + v);
        specular += colour * pow(max(dot(n, h), 0.0), 32.0) * shine * diffuse;
    }
    vec3 c = albedo * light + specular * 0.25 + albedo * uEmission * 2.0;

    float fog = exp(-pow(distance * uFogDensity, 2.0));
    c = mix(uFogColor, c, fog);
    // Filmic roll-off, then display gamma.
    c = c / (1.0 + c);
    c = pow(c, vec3(1.0 / 2.2));
    fragColor = vec4(c, uColor.a);
}
)";

}  // namespace dh::shaders
