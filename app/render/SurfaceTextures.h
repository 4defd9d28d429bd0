#pragma once
#include <map>
#include <string>

#include "app/render/Gl.h"
#include "app/render/Shader.h"
#include "app/render/WorldView.h"
#include "engine/math/Vector2.h"

namespace dh {

// The procedural surfaces baked into mipmapped textures, each the first time a frame needs it,
// and kept for the renderer's life: a frame samples them instead of computing noise per pixel.
class SurfaceTextures {
public:
    // The baked patterns (the bake shader's numbers).
    enum Pattern { Plain = 0, Wood = 1, Plaster = 2, Tiles = 3, Paper = 4, Painting = 5, Metal = 6, Fabric = 8,
                   Skin = 9, BuildingWall = 11 };

    struct Texture {
        GLuint id = 0;
        Vector2 tile{1, 1};  // metres one repeat covers, before the look's own scale
        bool sheet = false;  // spans the face once (0 to 1), not repeated over its metres
        bool coloured = false;  // holds the colours, not a shade of the look's colour
    };

    SurfaceTextures() = default;
    ~SurfaceTextures();
    SurfaceTextures(const SurfaceTextures&) = delete;
    SurfaceTextures& operator=(const SurfaceTextures&) = delete;

    // Needs the GL context current; throws when the bake shader does not build.
    void Init();
    // The texture of a look (any kind but Building, whose parts are patterns of their own).
    const Texture& For(const SurfaceLook& look);
    const Texture& Of(Pattern pattern);
    int Baked() const { return static_cast<int>(textures_.size()); }

private:
    Texture Bake(int pattern, int size, Vector2 tile, bool sheet, Color color, Color color2, bool torn);

    Shader bake_;
    GLint uPattern_ = -1, uTile_ = -1, uColor_ = -1, uColor2_ = -1, uTorn_ = -1;
    GLuint fbo_ = 0, vao_ = 0;
    std::map<std::string, Texture> textures_;
};

}  // namespace dh
