/*
 * Renders procedural patterns into mipmapped textures on first request and serves them from one
 * map afterwards. A look is reduced to a pattern number; a pattern baked as a shade has one entry
 * for every colour, while tiles and paintings get one per colouring. On a miss, the pattern's tile
 * and resolution are looked up and the bake shader draws into a new texture. Init has to run
 * before the first request, because baking uses the program, framebuffer and vertex array made
 * there.
 */
#include "app/render/SurfaceTextures.h"

#include <cmath>
#include <cstdio>

#include "app/render/LinearColor.h"
#include "app/render/ScreenShaders.h"
#include "app/render/ShaderNoise.h"
#include "app/render/SurfaceShaders.h"

namespace dh {

namespace {

struct PatternTile {
    int pattern;
    Vector2 tile;
    int size;  // texels along a side: plaster covers the most wall and has the finest cracks
    bool sheet;
};

// The tile has to agree with the noise periods in the bake shader, or a seam shows where the
// texture repeats. Plaster's mottling runs at 3 cells a metre, so 5 m hold 15 cells, which is the
// period the shader wraps it at.
PatternTile TileOf(int pattern) {
    switch (pattern) {
        case SurfaceTextures::Wood: return {pattern, {2.56f, 2.8f}, 512, false};
        case SurfaceTextures::Plaster: return {pattern, {5, 5}, 1024, false};
        case SurfaceTextures::Tiles: return {pattern, {2.4f, 2.4f}, 512, false};
        case SurfaceTextures::Paper: return {pattern, {1, 1}, 512, true};
        case SurfaceTextures::Painting: return {pattern, {1, 1}, 512, true};
        case SurfaceTextures::BuildingWall: return {pattern, {5, 5}, 1024, false};
        default: return {pattern, {1, 1}, 512, false};
    }
}

// The look's kinds and the shader's pattern numbers are separate enums, so they are paired by
// name. A kind without a case here comes out as Plain.
int PatternOf(int kind) {
    switch (kind) {
        case SurfaceLook::Wood: return SurfaceTextures::Wood;
        case SurfaceLook::Plaster: return SurfaceTextures::Plaster;
        case SurfaceLook::Tiles: return SurfaceTextures::Tiles;
        case SurfaceLook::Paper: return SurfaceTextures::Paper;
        case SurfaceLook::Painting: return SurfaceTextures::Painting;
        case SurfaceLook::Metal: return SurfaceTextures::Metal;
        case SurfaceLook::Fabric: return SurfaceTextures::Fabric;
        case SurfaceLook::Skin: return SurfaceTextures::Skin;
        default: return SurfaceTextures::Plain;
    }
}

}  // namespace

SurfaceTextures::~SurfaceTextures() {
    // Texture is a plain struct that can be copied without touching GL, so the GL names are
    // released here, once per map entry.
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SurfaceTextures::Init() {
    bake_.Build("surface bake", shaders::kFullScreenVertex, shaders::kBakeFragment, shaders::kValueNoise);
    uPattern_ = bake_.Uniform("uPattern");
    uTile_ = bake_.Uniform("uTile");
    uColor_ = bake_.Uniform("uColor");
    uColor2_ = bake_.Uniform("uColor2");
    uTorn_ = bake_.Uniform("uTorn");
    glGenFramebuffers(1, &fbo_);
    // The bake has no vertex buffers, as its corners come from gl_VertexID, but a core profile
    // still refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &vao_);
}

// The framebuffer binding and the viewport are put back at the end. Depth test, blending and
// culling stay off, and the bake program and the new texture stay bound, so code that draws after
// a bake sets what it needs of these itself.
SurfaceTextures::Texture SurfaceTextures::Bake(int pattern, int size, Vector2 tile, bool sheet, Color color,
                                               Color color2, bool torn) {
    Texture t;
    t.tile = tile;
    t.sheet = sheet;
    t.coloured = pattern == Tiles || pattern == Painting;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists so far, and GL's default minifying filter expects mipmaps; without this
    // the texture would count as incomplete until they are generated.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    GLint previousFbo = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    glViewport(0, 0, size, size);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    bake_.Use();
    glUniform1i(uPattern_, pattern);
    glUniform2f(uTile_, tile.x, tile.y);
    glUniform3f(uColor_, ToLinear(color.r), ToLinear(color.g), ToLinear(color.b));
    glUniform3f(uColor2_, ToLinear(color2.r), ToLinear(color2.g), ToLinear(color2.b));
    glUniform1f(uTorn_, torn ? 1.0f : 0.0f);
    glBindVertexArray(vao_);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3) in clip space, so one triangle
    // covers the whole square target.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Detached so that the framebuffer, which every bake shares, holds on to no texture owned by
    // the map.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

    // A sheet (a note, a canvas) ends at its edge; a pattern repeats.
    GLint wrap = sheet ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The smaller levels are computed from level 0 as it is now, so this has to follow the draw.
    glGenerateMipmap(GL_TEXTURE_2D);
    // One mip level per read, not a blend of two: half the texels for a software rasteriser and
    // a weak phone's GPU, and on these noisy surfaces the step between levels does not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return t;
}

// The "p" keeps these keys apart from the "c" keys of coloured looks. The returned reference
// survives later bakes, since a std::map does not move its entries when it grows.
const SurfaceTextures::Texture& SurfaceTextures::Of(Pattern pattern) {
    std::string key = "p" + std::to_string(static_cast<int>(pattern));
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    PatternTile p = TileOf(pattern);
    return textures_[key] = Bake(pattern, p.size, p.tile, p.sheet, Color::White(), Color::Black(), false);
}

const SurfaceTextures::Texture& SurfaceTextures::For(const SurfaceLook& look) {
    int pattern = PatternOf(look.kind);
    if (pattern != Tiles && pattern != Painting) return Of(static_cast<Pattern>(pattern));
    // Tiles and paintings hold their colours: one texture per colouring.
    char key[160];
    // Colours are told apart to three decimals: 0.5001 and 0.5004 both print as 0.500 and share
    // the texture of whichever was asked for first.
    std::snprintf(key, sizeof key, "c%d %.3f %.3f %.3f %.3f %.3f %.3f %d", pattern, look.color.r, look.color.g,
                  look.color.b, look.color2.r, look.color2.g, look.color2.b, look.torn ? 1 : 0);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    PatternTile p = TileOf(pattern);
    return textures_[key] = Bake(pattern, p.size, p.tile, p.sheet, look.color, look.color2, look.torn);
}

}  // namespace dh
