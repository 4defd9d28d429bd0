#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/Png.h"
#include "app/render/Font.h"
#include "app/render/FrameGeometry.h"
#include "app/render/LampLight.h"
#include "app/render/RunCache.h"
#include "app/render/Quality.h"
#include "app/render/ShadowMap.h"
#include "app/render/Shader.h"
#include "app/render/SurfaceTextures.h"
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
    // A torch carried at the eye is drawn from the right hand, below it, aimed where the eye
    // looks a few metres ahead: from the eye itself every shadow would hide behind its caster.
    Vector3 torchHand{0.25f, -0.3f, 0.0f};
    float torchAim = 5.0f;
};

// Draws a frame of the current scene: the torch's shadow map (from the quality that has one),
// the world from the main camera at the quality's render scale with the film applied in the same
// pass (scaled up onto the window when the scale is below 1), and the interface at full
// resolution. It reads the scene and never changes it.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs the GL context current. False with a message when the shaders do not build.
    bool Init(std::string& error);
    // Takes effect at the next frame; the level's shader variant is built then.
    void SetQuality(const RenderQuality& quality) { quality_ = quality; }
    const RenderQuality& Quality() const { return quality_; }
    Atmosphere& Look() { return atmosphere_; }

    // The player's display gamma for the picture of play (1 leaves it as drawn); the interface
    // over it is not touched.
    void SetGamma(float gamma) { gamma_ = gamma > 0 ? gamma : 1.0f; }
    // `ambientIntensity` is the engine's (the brightness slider's) value; `seconds` drives the grain.
    void Draw(const Scene* scene, float ambientIntensity, Vector2 drawableSize, double seconds);
    // The frame just drawn, read back from the window's buffer.
    Image8 ReadPixels(Vector2 drawableSize) const;
    // Builds the world's shader variant of a quality now; throws with the compiler's log.
    void BuildVariant(const RenderQuality& quality);

    struct Stats {
        int meshes = 0;        // objects (or parts of a building's box) drawn
        int draws = 0;         // draw calls of the world pass, each over every object of a batch
        int vertices = 0;      // in the world's buffer (the shadow casters' not counted)
        int lights = 0;        // lamps and torch in the view
        int lampsLit = 0;      // lamp lightings summed over the drawn meshes
        int shadowCasters = 0; // meshes drawn into the torch's shadow map
        int uiElements = 0;
    };
    const Stats& LastStats() const { return stats_; }
    // The interface pass, for overlays drawn after the frame (the advertisements).
    UiRenderer& Interface() { return ui_; }

private:
    struct Torch {
        bool on = false;
        const LightItem* source = nullptr;  // the carried spot light it is drawn from
        Vector3 position{0, 0, 0};
        Mat4 matrix;
        Vector3 colour{0, 0, 0};
        float range = 0, spotAngle = 0;
    };
    // One world program and where its variables are.
    struct WorldProgram {
        Shader shader;
        GLint viewProj, surface, tint, alpha, eye, ambient, fogColor, fogDensity, lightPosition, lightColor, lightDirection,
            torchPosition, torchColor, torchMatrix, torchWiden, torchNormalOffset, shadow, shadowTexel, targetSize,
            aspect, time, grain, gamma, twoSided;
        int frame = -1;  // the frame whose shared values it holds
        void Find();
    };
    // A mesh, or the faces of a building's box that share a part (floor, ceiling or wall).
    struct DrawCall {
        const dh::DrawItem* item;
        int part;  // -1: the item's own look; else a building part
        unsigned faces = FrameGeometry::kAllFaces;  // of a box: the ones drawn
        float near = 0;  // distance from the eye to its box
        float normal[9] = {};  // the item's normal matrix (NormalMatrix), worked out once a frame
    };
    static constexpr int kMaxShaderLights = 8;
    // Objects drawn together: the same program, lamps, texture and sides, their geometry one run
    // of the frame's buffer.
    struct Batch {
        int program = 0;
        const LightItem* lamps[kMaxShaderLights] = {};
        int lampCount = 0;
        GLuint texture = 0;
        float alpha = 1;
        bool twoSided = false;
        FrameGeometry::Range range;
        bool SameState(const Batch& other) const;
    };

    // What a call needs again when its geometry goes into the buffer.
    struct CallState {
        const SurfaceTextures::Texture* texture = nullptr;
        const LightItem* lamps[kMaxShaderLights] = {};
        int lampCount = 0;
        bool torchLit = false;
        std::size_t batch = 0;
    };

    void EnsureTarget(int width, int height);
    void EnsureVariant();
    Torch FindTorch(const WorldView& view) const;
    // Everything the world pass draws into the frame's buffer, batched, and up to the GL.
    void PrepareFrame(const WorldView& view, const Torch& torch, const Mat4& viewProj);
    void AddCasters(const WorldView& view, const Torch& torch);
    // Calls into batches (`merge` false: one each, in order), their geometry appended batch by batch.
    void AddBatches(const std::vector<DrawCall>& calls, const Torch& torch, bool merge, std::vector<Batch>& batches);
    void AppendCall(const DrawCall& call, const CallState& state, const Torch& torch);
    // The faces of a box that light varying over them falls on (see BuildGridMesh).
    unsigned LitFaces(const dh::DrawItem& item, const float normal[9], const CallState& state, const Torch& torch) const;
    // The lamps' light on a run's vertices (light per vertex).
    void BakeLamps(FrameGeometry::Run& run, const LampValues* lamps, int count, bool twoSided) const;
    const SurfaceTextures::Texture& TextureOf(const DrawCall& call);
    SurfaceMapping MappingOf(const DrawCall& call, const SurfaceTextures::Texture& texture, Vector3 size) const;
    SurfacePaint PaintOf(const DrawCall& call, const SurfaceTextures::Texture& texture) const;
    // The torch's shadow map, from its casters' own buffer; sent off to be drawn at once.
    void DrawShadow(const WorldView& view, const Torch& torch);
    void SetFrame(WorldProgram& p, const WorldView& view, const Torch& torch, float ambientIntensity, int width,
                  int height, double seconds, const Mat4& viewProj);
    void SetLamps(WorldProgram& p, const LightItem* const* lamps, int count);
    void DrawWorld(const WorldView& view, const Torch& torch, float ambientIntensity, int width, int height,
                   double seconds, const Mat4& viewProj);
    void AddCalls(const dh::DrawItem& item, std::vector<DrawCall>& calls) const;
    // The key of the program a draw needs; the lamps that reach it into `lit` (`lampCount` of them).
    int ProgramKey(const DrawCall& call, const Torch& torch, const LightItem** lit, int& lampCount) const;
    // A world program by key (lamps * 4, +1 a building's wall, +2 the torch), built when first needed.
    WorldProgram& Program(int key);
    void DrawBatches(const std::vector<Batch>& batches, const Torch& torch);
    // A built-in shape (a round one as finely cut as it shows from the eye).
    const MeshData& MeshFor(const dh::DrawItem& item);
    // The mesh a world draw uses: with light per vertex, a box (its `cutFaces`) or a plane cut to
    // its size.
    const MeshData& WorldMeshFor(const dh::DrawItem& item, Vector3 size, unsigned cutFaces);

    Font font_;
    bool fontLoaded_ = false;
    // By lamps * 4, +1 an old building's wall, +2 lit by the torch; for the quality's variant.
    std::map<int, std::unique_ptr<WorldProgram>> programs_;
    struct FrameValues {
        const WorldView* view = nullptr;
        float ambientIntensity = 0;
        int width = 1, height = 1;
        double seconds = 0;
        Mat4 viewProj;
    } frameValues_;
    int frame_ = 0;
    Shader casters_, upscale_;
    GLint castersViewProj_ = -1;
    std::string variant_;
    SurfaceTextures textures_;
    ShadowMap shadow_;
    UiRenderer ui_;
    // A built-in shape by its kind and either its cells (a box or plane cut for light per vertex)
    // or its detail (the others).
    enum { kCubeShape = 0, kPlaneShape = 1 };
    using MeshKey = std::array<int, 5>;
    std::map<MeshKey, MeshData> meshes_;
    FrameGeometry geometry_;
    // The shadow's casters go in a buffer of their own, so that the shadow map can be drawn while
    // the world's buffer is still being filled.
    FrameGeometry casterGeometry_;
    std::vector<Batch> opaque_, transparent_;
    FrameGeometry::Range castersClosed_, castersSheets_;
    Vector3 eye_{0, 0, 0};
    RunCache runs_;
    FrameGeometry::Run scratch_;
    // AddBatches' working lists, kept so that a frame allocates none.
    std::vector<CallState> callStates_;
    std::vector<std::size_t> callOrder_;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0, emptyVao_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    RenderQuality quality_ = RenderQuality::Level(RenderQuality::DefaultLevelFor(1280, 720));
    Atmosphere atmosphere_;
    std::vector<const LightItem*> lamps_;
    // The frame's lights as the programs take them, by their place in the view's list.
    std::vector<LampValues> lampValues_;
    const LightItem* lightsBase_ = nullptr;
    const LampValues& ValuesOf(const LightItem* light) const {
        return lampValues_[static_cast<std::size_t>(light - lightsBase_)];
    }
    Stats stats_;
    float gamma_ = 1;
};

}  // namespace dh
