#pragma once
#include <map>
#include <memory>
#include <string>

#include "app/platform/Png.h"
#include "app/render/Font.h"
#include "app/render/GpuMesh.h"
#include "app/render/Quality.h"
#include "app/render/Shader.h"
#include "app/render/UiRenderer.h"
#include "app/render/WorldView.h"

namespace dh {

class Scene;

// The look of the dark: how faint the ambient is at brightness 1, the fog's colour and density.
struct Atmosphere {
    float ambient = 0.004f;
    Color fog{0.002f, 0.0025f, 0.0035f, 1};
    float fogDensity = 0.11f;
    float lampGain = 0.9f;   // point and directional lights
    float torchGain = 2.8f;  // spot lights
};

// Draws a frame of the current scene: the world from the main camera at the quality's render
// scale, the film pass onto the window, and the interface at full resolution. It reads the
// scene and never changes it.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs the GL context current. False with a message when the shaders do not build.
    bool Init(std::string& error);
    void SetQuality(const RenderQuality& quality) { quality_ = quality; }
    const RenderQuality& Quality() const { return quality_; }
    Atmosphere& Look() { return atmosphere_; }

    // `ambientIntensity` is the engine's (the brightness slider's) value; `seconds` drives the grain.
    void Draw(const Scene* scene, float ambientIntensity, Vector2 drawableSize, double seconds);
    // The frame just drawn, read back from the window's buffer.
    Image8 ReadPixels(Vector2 drawableSize) const;

    struct Stats {
        int meshes = 0;
        int lights = 0;
        int uiElements = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    void EnsureTarget(int width, int height);
    void DrawWorld(const WorldView& view, float ambientIntensity, int width, int height);
    void DrawItem(const dh::DrawItem& item);
    const GpuMesh& MeshFor(const std::string& name);

    Font font_;
    bool fontLoaded_ = false;
    Shader world_, post_;
    UiRenderer ui_;
    std::map<std::string, std::unique_ptr<GpuMesh>> meshes_;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0, emptyVao_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    RenderQuality quality_ = RenderQuality::Level(RenderQuality::kDefault);
    Atmosphere atmosphere_;
    Stats stats_;
    struct WorldUniforms {
        GLint model, viewProj, normalMatrix, surfaceScale, color, color2, surface, params, emission;
        GLint eye, ambient, fogColor, fogDensity, lightCount, lightPosition, lightColor, lightDirection;
    } u_{};
    struct PostUniforms {
        GLint scene, time, grain, aspect;
    } postU_{};
};

}  // namespace dh
