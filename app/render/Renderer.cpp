#include "app/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "app/render/LampLight.h"
#include "app/render/LinearColor.h"
#include "app/render/RunCache.h"
#include "app/render/ScreenShaders.h"
#include "app/render/ShaderNoise.h"
#include "app/render/WorldShaders.h"
#include "engine/core/Scene.h"

namespace dh {

namespace {

constexpr int kMaxGatheredLights = 64;
constexpr float kPi = 3.14159265f;
// Cells of about this size carry light worked out per vertex: a lamp's pool and the torch's fall
// over a wall follow it closely enough (the torch's pool and shadow are a pixel's own), and a
// room's floor stays a few dozen vertices. One metre looked the same and cost a tenth more of a
// frame in vertex work on a software rasteriser, which shades vertices on the one drawing thread.
constexpr float kCell = 2.0f;
constexpr int kMostCells = 32;

// Texture units of the world programs.
constexpr int kSurfaceUnit = 0, kShadowUnit = 1;

// The parts of an old building's box, each with its own surface and colour.
enum BuildingPart { kFloor = 0, kCeiling = 1, kWall = 2 };
const Vector3 kFloorTint{0.16f, 0.1f, 0.06f};
const Vector3 kWallTint{0.34f, 0.33f, 0.28f};
const Vector3 kCeilingTint = kWallTint * 0.8f;

// The inverse transpose of the model's upper 3x3, which carries normals under any scale.
void NormalMatrix(const Mat4& m, float out[9]) {
    float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // The cofactor matrix over the determinant is the inverse transpose; column-major for GL.
    float n[9] = {A * k, D * k, G * k, B * k, E * k, H * k, C * k, F * k, I * k};
    std::copy(n, n + 9, out);
}

float ShineOf(int kind) {
    switch (kind) {
        case SurfaceLook::Tiles: return 0.4f;
        case SurfaceLook::Metal: return 0.8f;
        case SurfaceLook::Skin: return 0.3f;
        default: return 0.15f;
    }
}

// What is drawn as a box: a cube, or a mesh of a name the game does not know.
bool IsBox(const dh::DrawItem& item) { return item.mesh == "cube" || !IsBuiltInMesh(item.mesh); }

// The look's scale stretches the patterns whose size it names: planks, plaster, tiles.
bool Scales(int kind) {
    return kind == SurfaceLook::Wood || kind == SurfaceLook::Plaster || kind == SurfaceLook::Tiles;
}

// The display gamma is a variant too: a power per channel that runs on every pixel even when it
// is 1 (a software rasteriser runs both sides of a branch), so only a gamma the player chose pays.
std::string VariantDefines(const RenderQuality& q, float gamma) {
    int taps = q.shadowSize <= 0 ? 0 : (q.shadowTaps >= 8 ? 8 : (q.shadowTaps >= 4 ? 4 : 1));
    std::string d = "#define SHADOW_TAPS " + std::to_string(taps) + "\n";
    if (q.lampHighlights) d += "#define LAMP_HIGHLIGHTS 1\n";
    if (gamma != 1.0f) d += "#define DISPLAY_GAMMA 1\n";
    if (q.vertexLighting) d += "#define VERTEX_LIGHT 1\n";
    return d;
}

}  // namespace

void Renderer::WorldProgram::Find() {
    auto u = [this](const char* name) { return shader.Uniform(name); };
    viewProj = u("uViewProj"), surface = u("uSurface"), tint = u("uTint");
    alpha = u("uAlpha"), eye = u("uEye"), ambient = u("uAmbient");
    fogColor = u("uFogColor"), fogDensity = u("uFogDensity");
    lightPosition = u("uLightPosition"), lightColor = u("uLightColor"), lightDirection = u("uLightDirection");
    torchPosition = u("uTorchPosition"), torchColor = u("uTorchColor"), torchMatrix = u("uTorchMatrix");
    torchWiden = u("uTorchWiden"), torchNormalOffset = u("uTorchNormalOffset"), shadow = u("uShadow");
    shadowTexel = u("uShadowTexel"), targetSize = u("uTargetSize"), aspect = u("uAspect"), time = u("uTime");
    grain = u("uGrain"), gamma = u("uGamma"), twoSided = u("uTwoSided");
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
    meshes_.clear();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool Renderer::Init(std::string& error) {
    try {
        upscale_.Build("upscale", shaders::kFullScreenVertex, shaders::kUpscaleFragment);
        casters_.Build("torch depth", shaders::kDepthVertex, shaders::kDepthFragment);
        textures_.Init();
        BuildVariant(quality_);
        std::string fontError;
        fontLoaded_ = font_.Load(Font::kDefaultPath, fontError);
        ui_.Init(fontLoaded_ ? &font_ : nullptr);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    castersViewProj_ = casters_.Uniform("uViewProj");
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void Renderer::BuildVariant(const RenderQuality& quality) {
    programs_.clear();
    variant_ = VariantDefines(quality, gamma_);
    // The programs nearly every frame needs, so that a broken shader shows at once.
    Program(0);
    Program(4 + 1 + 2);
}

Renderer::WorldProgram& Renderer::Program(int key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return *it->second;
    int lamps = key / 4;
    bool wall = key & 1, torch = key & 2;
    std::string library = variant_ + "#define LAMPS " + std::to_string(lamps) + "\n" +
                          (wall ? "#define WALL 1\n" : "") + (torch ? "#define TORCH 1\n" : "") + shaders::kLighting;
    std::string fragmentLibrary = library + shaders::kFilm;
    auto program = std::make_unique<WorldProgram>();
    std::string name =
        "world (" + std::to_string(lamps) + " lamps" + (wall ? ", wall" : "") + (torch ? ", torch" : "") + ")";
    program->shader.Build(name, shaders::kWorldVertex, shaders::kWorldFragment, fragmentLibrary.c_str(),
                          library.c_str());
    program->Find();
    return *(programs_[key] = std::move(program));
}

void Renderer::EnsureVariant() {
    if (VariantDefines(quality_, gamma_) != variant_) BuildVariant(quality_);
}

void Renderer::EnsureTarget(int width, int height) {
    if (fbo_ && width == targetWidth_ && height == targetHeight_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    targetWidth_ = width;
    targetHeight_ = height;
    glBindTexture(GL_TEXTURE_2D, colour_);
    // No alpha and no wrap: the stretch reads colour only and never past an edge, which spares a
    // software rasteriser a fifth of that pass.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const MeshData& Renderer::WorldMeshFor(const dh::DrawItem& item, Vector3 size, unsigned cutFaces) {
    if (!quality_.vertexLighting || (item.mesh != "plane" && IsBuiltInMesh(item.mesh) && item.mesh != "cube"))
        return MeshFor(item);
    auto cells = [](float metres) { return std::clamp(static_cast<int>(std::ceil(metres / kCell)), 1, kMostCells); };
    int sx = cells(size.x), sy = cells(size.y), sz = cells(size.z);
    bool plane = item.mesh == "plane";
    MeshKey key{plane ? kPlaneShape : kCubeShape, sx, sy, sz, plane ? 0 : static_cast<int>(cutFaces)};
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, BuildGridMesh(item.mesh, sx, sy, sz, cutFaces)).first;
    return it->second;
}

unsigned Renderer::LitFaces(const dh::DrawItem& item, const float normal[9], const CallState& state,
                            const Torch& torch) const {
    // A face turned from a light takes none of it; what is left on it, the ambient and the fog,
    // one cell carries (the fog within a few per cent, on a face that dark).
    if (item.doubleSided) return FrameGeometry::kAllFaces;
    unsigned faces = 0;
    if (state.torchLit) faces |= FrameGeometry::FacesToward(item.model, normal, torch.position);
    for (int i = 0; i < state.lampCount; ++i) {
        const LightItem& lamp = *state.lamps[i];
        if (lamp.type == LightType::Directional) return FrameGeometry::kAllFaces;
        faces |= FrameGeometry::FacesToward(item.model, normal, lamp.position);
    }
    return faces;
}

const MeshData& Renderer::MeshFor(const dh::DrawItem& item) {
    static const char* const kShapes[] = {"cube", "plane", "quad", "sphere", "cylinder"};
    int shape = kCubeShape;  // an unknown name is drawn as a cube
    for (int i = 0; i < 5; ++i)
        if (item.mesh == kShapes[i]) shape = i;
    int detail = IsRound(kShapes[shape]) ? RoundDetail(item.bounds.Extent(), item.bounds.DistanceTo(eye_)) : kFinest;
    auto it = meshes_.find({shape, detail, 0, 0, 0});
    if (it == meshes_.end()) it = meshes_.emplace(MeshKey{shape, detail, 0, 0, 0}, BuildMesh(kShapes[shape], detail)).first;
    return it->second;
}

Renderer::Torch Renderer::FindTorch(const WorldView& view) const {
    Torch torch;
    for (const LightItem& l : view.lights) {
        if (!l.carried || l.type != LightType::Spot) continue;
        torch.on = true;
        torch.source = &l;
        Vector3 position = l.position;
        Vector3 aim = l.position + l.direction.Normalized() * atmosphere_.torchAim;
        Vector3 up = view.rotation * Vector3::Up();
        if ((l.position - view.eye).Magnitude() < 0.05f) {
            const Vector3& hand = atmosphere_.torchHand;
            position = view.eye + view.rotation * Vector3::Right() * hand.x + up * hand.y +
                       view.rotation * Vector3::Forward() * hand.z;
        }
        torch.position = position;
        torch.range = std::max(l.range, 0.1f);
        torch.spotAngle = std::clamp(l.spotAngle, 1.0f, 160.0f);
        Vector3 forward = (aim - position).Normalized();
        torch.matrix = Mat4::Perspective(torch.spotAngle, 1.0f, 0.05f, torch.range) *
                       Mat4::View(position, Quaternion::LookRotation(forward, up));
        Vector3 c = Linear(l.color);
        float gain = l.intensity * atmosphere_.torchGain;
        torch.colour = {c.x * gain, c.y * gain, c.z * gain};
        break;
    }
    return torch;
}

void Renderer::DrawShadow(const WorldView& view, const Torch& torch) {
    casterGeometry_.Clear();
    AddCasters(view, torch);
    casterGeometry_.Upload();
    shadow_.BeginDraw(quality_.shadowSize);
    casters_.Use();
    glUniformMatrix4fv(castersViewProj_, 1, GL_FALSE, torch.matrix.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // A closed shape casts with its far side only: the same shadow for half the depth pixels, and
    // the lit side never shadows itself. A single quad (a sheet of paper, a plane) casts with both
    // sides, as it stops light as a box does. The slope-scaled offset keeps lit faces of those
    // from shadowing themselves.
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glEnable(GL_CULL_FACE);
    casterGeometry_.Draw(castersClosed_);
    glDisable(GL_CULL_FACE);
    casterGeometry_.Draw(castersSheets_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    // Sent now, the map is drawn while the processor batches the world (a software rasteriser
    // draws nothing before it is sent; a phone's GPU starts on it sooner).
    glFlush();
}

void Renderer::SetFrame(WorldProgram& p, const WorldView& view, const Torch& torch, float ambientIntensity, int width,
                        int height, double seconds, const Mat4& viewProj) {
    p.shader.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(p.eye, view.eye.x, view.eye.y, view.eye.z);
    float ambient = atmosphere_.ambient * std::max(0.0f, ambientIntensity);
    glUniform3f(p.ambient, ambient * 0.85f, ambient * 0.92f, ambient);
    const Color& fog = atmosphere_.fog;
    glUniform3f(p.fogColor, fog.r, fog.g, fog.b);
    glUniform1f(p.fogDensity, atmosphere_.fogDensity);
    glUniform1i(p.surface, kSurfaceUnit);
    glUniform1i(p.shadow, kShadowUnit);
    glUniform3f(p.torchPosition, torch.position.x, torch.position.y, torch.position.z);
    if (torch.on)
        glUniform4f(p.torchColor, torch.colour.x, torch.colour.y, torch.colour.z, 1.0f / (torch.range * torch.range));
    glUniformMatrix4fv(p.torchMatrix, 1, GL_FALSE, torch.matrix.m);
    float coneTan = std::tan(torch.spotAngle * kPi / 360.0f);
    glUniform1f(p.torchWiden, coneTan * coneTan / 3.0f);
    bool shadowed = torch.on && quality_.shadowSize > 0;
    float texelAngle = shadowed ? 2.0f * std::tan(torch.spotAngle * kPi / 360.0f) / quality_.shadowSize : 0.0f;
    glUniform1f(p.torchNormalOffset, 1.5f * texelAngle);
    float texel = shadowed ? 1.0f / quality_.shadowSize : 0.0f;
    glUniform2f(p.shadowTexel, texel, texel);
    glUniform2f(p.targetSize, static_cast<float>(width), static_cast<float>(height));
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    glUniform2f(p.aspect, aspect > 1 ? aspect : 1.0f, aspect > 1 ? 1.0f : 1.0f / aspect);
    glUniform1f(p.time, static_cast<float>(std::fmod(seconds, 1000.0)));
    glUniform1f(p.grain, quality_.grain);
    glUniform1f(p.gamma, gamma_);
    glUniform3f(p.tint, kWallTint.x, kWallTint.y, kWallTint.z);
}

void Renderer::AddCalls(const dh::DrawItem& item, std::vector<DrawCall>& calls) const {
    // Of a one-sided box only the faces that look toward the eye can show: the others never go
    // into the frame's buffer, which spares the vertex work of half of every box.
    DrawCall call{&item, -1};
    NormalMatrix(item.model, call.normal);
    const float* normal = call.normal;
    unsigned faces = FrameGeometry::kAllFaces;
    if (IsBox(item)) {
        if (!item.doubleSided) faces = FrameGeometry::FacesToward(item.model, normal, eye_);
        if (faces == 0) return;
    }
    call.faces = faces;
    if (item.look.kind != SurfaceLook::Building) {
        calls.push_back(call);
        return;
    }
    // Floorboards underfoot, plaster overhead, the wall between: by where each face points.
    if (item.mesh == "cube") {
        unsigned partFaces[3] = {0, 0, 0};
        for (int face = 0; face < 6; ++face) {
            float y = FrameGeometry::FaceNormal(normal, face).Normalized().y;
            partFaces[y > 0.7f ? kFloor : (y < -0.7f ? kCeiling : kWall)] |= 1u << face;
        }
        for (int part : {kFloor, kCeiling, kWall})
            if (partFaces[part] & faces) {
                call.part = part;
                call.faces = partFaces[part] & faces;
                calls.push_back(call);
            }
        return;
    }
    if (item.mesh == "plane") {
        Vector3 up = item.model.TransformDirection(Vector3::Up()).Normalized();
        call.part = up.y > 0.7f ? kFloor : (up.y < -0.7f ? kCeiling : kWall);
        calls.push_back(call);
        return;
    }
    call.part = kWall;
    calls.push_back(call);
}

int Renderer::ProgramKey(const DrawCall& call, const Torch& torch, const LightItem** lit, int& lampCount) const {
    // Only the lamps whose range reaches this object light it, and only the torch if it does.
    lampCount = LampsReaching(call.item->bounds, lamps_, std::clamp(quality_.maxLights, 0, kMaxShaderLights), lit);
    // The torch lights nothing outside its beam's frustum (its pool is dark past the cone's edge),
    // so what stands wholly outside it pays for none of the torch's work.
    bool torchLit = torch.on && call.item->bounds.DistanceTo(torch.position) < torch.range &&
                    !OutsideClip(torch.matrix, call.item->bounds);
    int programLamps = quality_.vertexLighting ? 0 : lampCount;
    return programLamps * 4 + (call.part == kWall ? 1 : 0) + (torchLit ? 2 : 0);
}

SurfaceMapping Renderer::MappingOf(const DrawCall& call, const SurfaceTextures::Texture& texture, Vector3 size) const {
    const dh::DrawItem& item = *call.item;
    SurfaceMapping m;
    bool round = item.mesh == "sphere" || item.mesh == "cylinder";
    m.kind = texture.sheet ? SurfaceMapping::Once : (round ? SurfaceMapping::Wrap : SurfaceMapping::FacePlane);
    m.size = size;
    m.wrapAcross = kPi * 0.5f * (size.x + size.z);
    m.wrapUp = item.mesh == "sphere" ? m.wrapAcross * 0.5f : size.y;
    if (!texture.sheet) {
        const SurfaceLook& look = item.look;
        float scale = call.part < 0 && Scales(look.kind) && look.scale > 0 ? look.scale : 1.0f;
        m.tileInverseU = 1.0f / (texture.tile.x * scale);
        m.tileInverseV = 1.0f / (texture.tile.y * scale);
    }
    return m;
}

const SurfaceTextures::Texture& Renderer::TextureOf(const DrawCall& call) {
    switch (call.part) {
        case -1: return textures_.For(call.item->look);
        case kFloor: return textures_.Of(SurfaceTextures::Wood);
        case kCeiling: return textures_.Of(SurfaceTextures::Plaster);
        default: return textures_.Of(SurfaceTextures::BuildingWall);
    }
}

SurfacePaint Renderer::PaintOf(const DrawCall& call, const SurfaceTextures::Texture& texture) const {
    const SurfaceLook& look = call.item->look;
    SurfacePaint paint;
    paint.emission = look.emission;
    switch (call.part) {
        case -1:
            paint.tint = texture.coloured ? Vector3{1, 1, 1} : Linear(look.color);
            paint.shine = ShineOf(look.kind);
            break;
        case kFloor: paint.tint = kFloorTint; break;
        case kCeiling: paint.tint = kCeilingTint; break;
        default: paint.tint = kWallTint; break;
    }
    return paint;
}

void Renderer::AppendCall(const DrawCall& call, const CallState& state, const Torch& torch) {
    const dh::DrawItem& item = *call.item;
    const SurfaceTextures::Texture& texture = *state.texture;
    const LightItem* const* lamps = state.lamps;
    const int lampCount = state.lampCount;
    Vector3 size{item.model.TransformDirection({1, 0, 0}).Magnitude(),
                 item.model.TransformDirection({0, 1, 0}).Magnitude(),
                 item.model.TransformDirection({0, 0, 1}).Magnitude()};
    const float* normal = call.normal;
    const MeshData& mesh = WorldMeshFor(item, size, LitFaces(item, normal, state, torch));
    // With light per vertex the lamps' light goes onto the vertices here, once.
    const int baked = quality_.vertexLighting ? lampCount : 0;
    LampValues values[kMaxShaderLights];
    for (int i = 0; i < baked; ++i) values[i] = ValuesOf(lamps[i]);
    ++stats_.meshes;
    auto build = [&](FrameGeometry::Run& run) {
        FrameGeometry::Build(mesh, call.faces, item.model, normal, MappingOf(call, texture, size),
                             PaintOf(call, texture), run);
        if (baked > 0) BakeLamps(run, values, baked, item.doubleSided);
    };
    if (item.doubleSided && baked > 0) {
        // Which side of a sheet the lamps light follows the eye: built each frame (sheets are few).
        build(scratch_);
        geometry_.Append(scratch_);
        return;
    }
    KeyHash key;
    key.Add(&mesh);
    key.Add(call.faces);
    key.Add(item.model.m);
    // What the surface's mapping and paint are made from.
    key.Add(&texture);
    key.Add(call.part);
    key.Add(item.look.kind);
    key.Add(item.look.color);
    key.Add(item.look.scale);
    key.Add(item.look.emission);
    key.Add(baked);
    for (int i = 0; i < baked; ++i) key.Add(values[i]);
    geometry_.Append(runs_.Get(key.Value(), frame_, build));
}

void Renderer::BakeLamps(FrameGeometry::Run& run, const LampValues* lamps, int count, bool twoSided) const {
    for (FrameGeometry::Vertex& v : run.vertices) {
        Vector3 p{v.px, v.py, v.pz};
        Vector3 n = Vector3{v.nx, v.ny, v.nz}.Normalized();
        // A two-sided sheet is lit on the side that faces the eye, as the programs light it.
        if (twoSided && Vector3::Dot(n, eye_ - p) < 0) n = -n;
        Vector3 light = LampLight(lamps, count, p, n);
        v.lr = light.x, v.lg = light.y, v.lb = light.z;
    }
}

void Renderer::AddBatches(const std::vector<DrawCall>& calls, const Torch& torch, bool merge,
                          std::vector<Batch>& batches) {
    // Each call joins the first batch with its program, lamps, texture and sides (nearest first,
    // as the calls come sorted), then every batch's geometry goes into the buffer in one run.
    callStates_.resize(calls.size());
    const std::size_t firstBatch = batches.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const DrawCall& call = calls[i];
        CallState& state = callStates_[i];
        Batch b;
        b.program = ProgramKey(call, torch, state.lamps, state.lampCount);
        state.torchLit = (b.program & 2) != 0;
        stats_.lampsLit += state.lampCount;
        // With light per vertex the lamps ride on the vertices, and objects under other lamps
        // share a draw.
        b.lampCount = b.program / 4;
        std::copy_n(state.lamps, b.lampCount, b.lamps);
        state.texture = &TextureOf(call);
        b.texture = state.texture->id;
        b.alpha = call.item->look.color.a;
        b.twoSided = call.item->doubleSided;
        std::size_t found = batches.size();
        if (merge)
            for (std::size_t k = firstBatch; k < batches.size(); ++k)
                if (batches[k].SameState(b)) {
                    found = k;
                    break;
                }
        if (found == batches.size()) batches.push_back(b);
        state.batch = found;
    }
    // The calls by batch, each batch's in their own (nearest first) order.
    callOrder_.resize(calls.size());
    std::iota(callOrder_.begin(), callOrder_.end(), std::size_t{0});
    std::stable_sort(callOrder_.begin(), callOrder_.end(),
                     [this](std::size_t a, std::size_t b) { return callStates_[a].batch < callStates_[b].batch; });
    std::size_t next = 0;
    for (std::size_t k = firstBatch; k < batches.size(); ++k) {
        batches[k].range.first = geometry_.IndexCount();
        for (; next < callOrder_.size() && callStates_[callOrder_[next]].batch == k; ++next) {
            AppendCall(calls[callOrder_[next]], callStates_[callOrder_[next]], torch);
        }
        batches[k].range.count = geometry_.IndexCount() - batches[k].range.first;
    }
}

bool Renderer::Batch::SameState(const Batch& o) const {
    if (program != o.program || texture != o.texture || alpha != o.alpha || twoSided != o.twoSided) return false;
    for (int i = 0; i < lampCount; ++i)
        if (lamps[i] != o.lamps[i]) return false;
    return true;
}

void Renderer::AddCasters(const WorldView& view, const Torch& torch) {
    // Only what stands inside the beam's frustum can throw a shadow into it; closed shapes and
    // single sheets in two runs, as they are culled differently.
    float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int sheets = 0; sheets < 2; ++sheets) {
        FrameGeometry::Range& range = sheets ? castersSheets_ : castersClosed_;
        range.first = casterGeometry_.IndexCount();
        for (const dh::DrawItem& item : view.items) {
            if (item.transparent || item.bounds.DistanceTo(torch.position) >= torch.range) continue;
            bool sheet = item.doubleSided || item.mesh == "plane" || item.mesh == "quad";
            if (sheet != (sheets == 1) || OutsideClip(torch.matrix, item.bounds)) continue;
            // A closed box casts with the faces turned from the torch only (see DrawShadow).
            unsigned faces = FrameGeometry::kAllFaces;
            if (!sheet && IsBox(item)) {
                float normal[9];
                NormalMatrix(item.model, normal);
                faces &= ~FrameGeometry::FacesToward(item.model, normal, torch.position);
            }
            casterGeometry_.Append(MeshFor(item), faces, item.model, identity, {}, {});
            ++stats_.shadowCasters;
        }
        range.count = casterGeometry_.IndexCount() - range.first;
    }
}

void Renderer::PrepareFrame(const WorldView& view, const Torch& torch, const Mat4& viewProj) {
    geometry_.Clear();
    opaque_.clear();
    transparent_.clear();
    lamps_.clear();
    lampValues_.clear();
    lightsBase_ = view.lights.data();
    for (const LightItem& l : view.lights) {
        if (&l != torch.source) lamps_.push_back(&l);
        lampValues_.push_back(LampValuesOf(l, atmosphere_.lampGain, atmosphere_.torchGain));
    }
    stats_.lights = static_cast<int>(view.lights.size());
    if (view.hasCamera) {
        // What lies outside the view is not drawn (each draw has a cost of its own, even when the
        // rasteriser clips all of it away).
        std::vector<DrawCall> opaque, transparent;
        for (const dh::DrawItem& item : view.items)
            if (!OutsideClip(viewProj, item.bounds)) AddCalls(item, item.transparent ? transparent : opaque);
        // Nearest first, so the depth test turns away what is hidden before it is shaded; each
        // batch starts where its nearest object stands.
        for (DrawCall& c : opaque) c.near = c.item->bounds.DistanceTo(view.eye);
        std::stable_sort(opaque.begin(), opaque.end(), [](const DrawCall& a, const DrawCall& b) { return a.near < b.near; });
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const DrawCall& a, const DrawCall& b) { return a.item->depth > b.item->depth; });
        AddBatches(opaque, torch, true, opaque_);
        // See-through things blend in their own order, far to near, one by one.
        AddBatches(transparent, torch, false, transparent_);
    }
    // Every surface this frame shows was baked above, before the frame's first draw.
    geometry_.Upload();
    // A run unused for half a second is most likely of something that moved on.
    if (frame_ % 30 == 0) runs_.Trim(frame_, 30);
    stats_.vertices = static_cast<int>(geometry_.VertexCount());
}

void Renderer::DrawBatches(const std::vector<Batch>& batches, const Torch& torch) {
    const FrameValues& f = frameValues_;
    WorldProgram* current = nullptr;
    for (const Batch& b : batches) {
        if (b.range.count <= 0) continue;
        WorldProgram& p = Program(b.program);
        if (&p != current) {
            p.shader.Use();
            current = &p;
            if (p.frame != frame_) {
                SetFrame(p, *f.view, torch, f.ambientIntensity, f.width, f.height, f.seconds, f.viewProj);
                p.frame = frame_;
            }
        }
        glActiveTexture(GL_TEXTURE0 + kSurfaceUnit);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glUniform1f(p.alpha, b.alpha);
        SetLamps(p, b.lamps, b.lampCount);
        glUniform1i(p.twoSided, b.twoSided ? 1 : 0);
        if (b.twoSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        geometry_.Draw(b.range);
        ++stats_.draws;
    }
}

void Renderer::SetLamps(WorldProgram& p, const LightItem* const* lit, int count) {
    if (count <= 0) return;
    float position[4 * kMaxShaderLights], colour[4 * kMaxShaderLights], direction[4 * kMaxShaderLights];
    for (int i = 0; i < count; ++i) {
        const LampValues& v = ValuesOf(lit[i]);
        std::copy_n(v.position, 4, position + i * 4);
        std::copy_n(v.colour, 4, colour + i * 4);
        std::copy_n(v.direction, 4, direction + i * 4);
    }
    glUniform4fv(p.lightPosition, count, position);
    glUniform4fv(p.lightColor, count, colour);
    glUniform4fv(p.lightDirection, count, direction);
}

void Renderer::DrawWorld(const WorldView& view, const Torch& torch, float ambientIntensity, int width, int height,
                         double seconds, const Mat4& viewProj) {
    // What no surface covers stays the near-black of the fog's own colour.
    Color fog = atmosphere_.fog;
    glClearColor(fog.r, fog.g, fog.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view.hasCamera) return;

    ++frame_;
    frameValues_ = {&view, ambientIntensity, width, height, seconds, viewProj};
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow_.Texture());

    // The view mirrors z, which turns outward-facing triangles clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawBatches(opaque_, torch);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatches(transparent_, torch);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::Draw(const Scene* scene, float ambientIntensity, Vector2 drawableSize, double seconds) {
    stats_ = {};
    int width = std::max(1, static_cast<int>(drawableSize.x)), height = std::max(1, static_cast<int>(drawableSize.y));
    float scale = std::clamp(quality_.renderScale, 0.25f, 1.0f);
    int tw = std::max(1, static_cast<int>(width * scale)), th = std::max(1, static_cast<int>(height * scale));
    bool scaled = tw != width || th != height;
    EnsureVariant();

    WorldView view;
    if (scene) view = GatherWorld(*scene, kMaxGatheredLights);
    Torch torch = FindTorch(view);
    bool shadowed = torch.on && quality_.shadowSize > 0;
    float aspect = static_cast<float>(tw) / static_cast<float>(th);
    Mat4 viewProj = Mat4::Perspective(view.fieldOfView, aspect, view.nearPlane, view.farPlane) *
                    Mat4::View(view.eye, view.rotation);
    // This frame's eye, for what both the shadow's casters and the world pass cut by distance.
    eye_ = view.eye;
    if (shadowed) DrawShadow(view, torch);
    PrepareFrame(view, torch, viewProj);

    // At full scale the world goes straight to the window; below it, to a smaller target that is
    // then stretched over the window, filtered.
    if (scaled) {
        EnsureTarget(tw, th);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, tw, th);
    DrawWorld(view, torch, ambientIntensity, tw, th, seconds, viewProj);
    // The world is sent off and the interface laid out while the rasteriser draws it: the stretch
    // below has to wait for the world to be finished before it can read it (a software rasteriser
    // starts on a pass only when it is sent, and does not send it at the change of target). At full
    // scale the interface goes on in the world's own pass, which a phone's GPU keeps whole only
    // when nothing is sent in between.
    if (scaled) glFlush();
    Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    if (scene) ui_.Lay(*scene, screen);
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        upscale_.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    ui_.Submit();
    stats_.uiElements = ui_.ElementsDrawn();
}

Image8 Renderer::ReadPixels(Vector2 drawableSize) const {
    Image8 image;
    image.width = std::max(1, static_cast<int>(drawableSize.x));
    image.height = std::max(1, static_cast<int>(drawableSize.y));
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - y) * row));
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace dh
