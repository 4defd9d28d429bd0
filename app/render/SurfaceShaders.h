#pragma once

namespace dh::shaders {

// The procedural surfaces, drawn once into textures when a scene first shows them, so that a
// frame only samples them. Each pattern is a tile that repeats without a seam: its noise lattice
// wraps at the tile's edge (every octave doubles both the frequency and the period). Patterns
// whose colour is one base colour times a shade (wood, plaster, paper, metal, fabric, skin, plain,
// the wainscot) are baked as the shade, so one texture serves every colour; tiles and paintings
// are baked in their colours; an old building's wall keeps its plaster's and its wainscot's
// shades in red and green, so a wall costs one texture read. The output keeps sqrt(value / 2) in
// the colour channels (the dark shades of a dark house need the precision; the frame squares it
// back) and a plaster streak mask in alpha.
// Drawn over kFullScreenVertex.
inline constexpr const char* kBakeFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform int uPattern;    // see SurfaceTextures.h
uniform vec2 uTile;      // the tile in the pattern's own units (metres; 1 x 1 for a sheet)
uniform vec3 uColor;     // linear, for the patterns baked in colour
uniform vec3 uColor2;
uniform float uTorn;

float PHash(vec2 i, vec2 period) { return Hash(mod(i, period)); }
float PNoise(vec2 p, vec2 period) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(PHash(i, period), PHash(i + vec2(1.0, 0.0), period), u.x),
               mix(PHash(i + vec2(0.0, 1.0), period), PHash(i + vec2(1.0, 1.0), period), u.x), u.y);
}
float PFbm(vec2 p, vec2 period) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) {
        s += a * PNoise(p, period);
        p = p * 2.0 + vec2(1.7, 9.2);
        period *= 2.0;
        a *= 0.5;
    }
    return s;
}

// Floorboards 0.16 m wide, joints every 1.4 m, each row shifted; a 2.56 x 2.8 m tile.
float Wood(vec2 p) {
    const float plank = 0.16;
    float row = floor(p.x / plank);
    float key = mod(row, 16.0);
    float along = p.y + Hash(vec2(key, 3.0)) * 3.0;
    float joint = floor(along / 1.4);
    float tone = 0.75 + 0.5 * Hash(vec2(key, mod(joint, 2.0)));
    float grain = PFbm(vec2(p.x * 39.0625, along * 2.142857), vec2(100.0, 6.0)) * 0.6 +
                  0.5 * sin(p.x * 90.8103 + PFbm(vec2(along * 3.214286, key), vec2(9.0, 16.0)) * 6.0);
    float c = tone * (0.8 + 0.25 * grain);
    float f = fract(p.x / plank);
    float seamX = smoothstep(0.0, 0.006, f * plank) * smoothstep(0.0, 0.006, (1.0 - f) * plank);
    float seamY = smoothstep(0.0, 0.004, fract(along / 1.4) * 1.4);
    return c * mix(0.25, 1.0, seamX * seamY);
}

// Mottled, stained and cracked plaster on a 5 x 5 m tile; the streaks running down from the
// ceiling go to alpha, because how strong they are depends on the height in the room.
vec4 Plaster(vec2 p) {
    float mottle = PFbm(p * 3.0, vec2(15.0));
    float stain = smoothstep(0.45, 0.85, PFbm(p * 0.6 + vec2(7.0, 3.0), vec2(3.0)));
    float streak = smoothstep(0.6, 0.95, PNoise(vec2(p.x * 9.0, p.y * 0.4), vec2(45.0, 2.0)));
    float c = (0.82 + 0.3 * mottle) * (1.0 - 0.45 * stain);
    float crack = smoothstep(0.012, 0.0, abs(PFbm(p * 1.2 + vec2(2.0), vec2(6.0)) - 0.5)) *
                  smoothstep(0.5, 0.8, PNoise(p * 0.8, vec2(4.0)));
    return vec4(vec3(c * (1.0 - 0.6 * crack)), streak);
}

// Checkered tiles of 0.3 m with grout; a 2.4 m tile.
vec3 Tiles(vec2 p, vec3 base, vec3 second) {
    const float size = 0.3;
    vec2 cell = floor(p / size);
    vec2 f = fract(p / size) * size;
    float grout = smoothstep(0.0, 0.008, min(min(f.x, f.y), min(size - f.x, size - f.y)));
    float checker = mod(cell.x + cell.y, 2.0);
    vec3 c = mix(base, second, checker) * (0.85 + 0.3 * Hash(mod(cell, 8.0)));
    c *= 0.85 + 0.2 * PFbm(p * 6.25, vec2(15.0));
    return mix(base * 0.2, c, grout);
}

// A sheet of old paper: fibres, faint ruled lines, yellowed where it aged.
vec3 Paper(vec2 q) {
    float fibre = PFbm(q * vec2(60.0, 12.0), vec2(60.0, 12.0)) * 0.15;
    float lines = smoothstep(0.08, 0.0, abs(fract(q.y * 28.0) - 0.5) - 0.42) * 0.12;
    float age = smoothstep(0.3, 0.9, PFbm(q * 4.0, vec2(4.0))) * 0.25;
    return (0.9 + fibre - lines) * (1.0 - age * vec3(0.1, 0.25, 0.5));
}

// A dark portrait in a frame; a torn one misses its lower right part.
vec3 Painting(vec2 q, vec3 base, float torn) {
    float frame = step(0.07, q.x) * step(q.x, 0.93) * step(0.07, q.y) * step(q.y, 0.93);
    vec3 frameColor = vec3(0.22, 0.14, 0.06) * (0.7 + 0.4 * PFbm(q * 30.0, vec2(30.0)));
    vec2 c = (q - vec2(0.5, 0.56)) * vec2(1.6, 1.1);
    float face = smoothstep(0.24, 0.2, length(c));
    float body = smoothstep(0.5, 0.45, length((q - vec2(0.5, 0.0)) * vec2(1.2, 1.6)));
    vec3 canvas = mix(base * 0.35, base, PFbm(q * 5.0, vec2(5.0))) * (0.7 + 0.3 * q.y);
    canvas = mix(canvas, vec3(0.55, 0.48, 0.4), face * 0.7);
    float eyes = smoothstep(0.03, 0.02, length(c - vec2(-0.09, 0.03))) +
                 smoothstep(0.03, 0.02, length(c - vec2(0.09, 0.03)));
    canvas = mix(canvas, vec3(0.02), eyes * face);
    canvas = mix(canvas, base * 0.15, body);
    vec3 c3 = mix(frameColor, canvas, frame);
    if (torn > 0.5) {
        float edge = q.x + q.y * 0.8 + 0.08 * sin(q.y * 40.0) + 0.05 * PNoise(q * 25.0, vec2(25.0));
        if (edge > 1.25) c3 = vec3(0.05, 0.045, 0.04);
    }
    return c3;
}

void main() {
    vec2 p = vUv * uTile;
    vec4 v = vec4(1.0, 1.0, 1.0, 0.0);
    if (uPattern == 1) v.rgb = vec3(Wood(p));
    else if (uPattern == 2) v = Plaster(p);
    else if (uPattern == 3) v.rgb = Tiles(p, uColor, uColor2);
    else if (uPattern == 4) v.rgb = Paper(vUv);
    else if (uPattern == 5) v.rgb = Painting(vUv, uColor, uTorn);
    else if (uPattern == 6) v.rgb = vec3(0.8 + 0.3 * PNoise(vec2(p.x * 200.0, p.y * 3.0), vec2(200.0, 3.0)));
    else if (uPattern == 8) v.rgb = vec3(0.8 + 0.25 * PFbm(p * 40.0, vec2(40.0)));
    else if (uPattern == 9) v.rgb = vec3(0.9 + 0.1 * PFbm(p * 8.0, vec2(8.0)));
    else if (uPattern == 10) v.rgb = vec3(0.8 + 0.3 * PFbm(p * 4.0, vec2(10.0)));
    else if (uPattern == 11) {
        // An old building's wall in one texture: plaster, the wainscot's shade, streaks.
        v = Plaster(p);
        v.g = 0.8 + 0.3 * PFbm(p * 4.0, vec2(20.0));
    }
    else v.rgb = vec3(0.9 + 0.12 * PFbm(p * 6.0, vec2(6.0)));
    fragColor = vec4(sqrt(clamp(v.rgb * 0.5, 0.0, 1.0)), v.a);
}
)";

}  // namespace dh::shaders
