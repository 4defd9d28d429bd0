#include "app/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/render/ScreenShaders.h"
#include "app/render/ShaderNoise.h"
#include "app/render/WorldShaders.h"
#include "engine/core/Scene.h"

namespace dh {

namespace {

constexpr int kMaxShaderLights = 8;

float ToLinear(float c) { return std::pow(std::max(c, 0.0f), 2.2f); }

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

}  // namespace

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
        world_.Build("world", shaders::kWorldVertex, shaders::kWorldFragment, shaders::kValueNoise);
        post_.Build("film", shaders::kPostVertex, shaders::kPostFragment);
        std::string fontError;
        fontLoaded_ = font_.Load(Font::kDefaultPath, fontError);
        ui_.Init(fontLoaded_ ? &font_ : nullptr);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    u_ = {world_.Uniform("uModel"),   world_.Uniform("uViewProj"), world_.Uniform("uNormalMatrix"),
          world_.Uniform("uSurfaceScale"), world_.Uniform("uColor"), world_.Uniform("uColor2"),
          world_.Uniform("uSurface"), world_.Uniform("uParams"),   world_.Uniform("uEmission"),
          world_.Uniform("uEye"),     world_.Uniform("uAmbient"),  world_.Uniform("uFogColor"),
          world_.Uniform("uFogDensity"), world_.Uniform("uLightCount"), world_.Uniform("uLightPosition"),
          world_.Uniform("uLightColor"), world_.Uniform("uLightDirection")};
    postU_ = {post_.Uniform("uScene"), post_.Uniform("uTime"), post_.Uniform("uGrain"), post_.Uniform("uAspect")};
    glGenVertexArrays(1, &emptyVao_);
    return true;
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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

const GpuMesh& Renderer::MeshFor(const std::string& name) {
    std::string key = IsBuiltInMesh(name) ? name : "cube";
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, std::make_unique<GpuMesh>(BuildMesh(key))).first;
    return *it->second;
}

void Renderer::DrawItem(const dh::DrawItem& item) {
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, item.model.m);
    float normal[9];
    NormalMatrix(item.model, normal);
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, normal);
    Vector3 sx = item.model.TransformDirection({1, 0, 0}), sy = item.model.TransformDirection({0, 1, 0}),
            sz = item.model.TransformDirection({0, 0, 1});
    glUniform3f(u_.surfaceScale, sx.Magnitude(), sy.Magnitude(), sz.Magnitude());
    const SurfaceLook& look = item.look;
    glUniform4f(u_.color, look.color.r, look.color.g, look.color.b, look.color.a);
    glUniform3f(u_.color2, look.color2.r, look.color2.g, look.color2.b);
    glUniform1i(u_.surface, look.kind);
    glUniform4f(u_.params, look.scale, look.torn ? 1.0f : 0.0f, 0, 0);
    glUniform1f(u_.emission, look.emission);
    if (item.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    MeshFor(item.mesh).Draw();
    ++stats_.meshes;
}

void Renderer::DrawWorld(const WorldView& view, float ambientIntensity, int width, int height) {
    Color fog = atmosphere_.fog;
    glClearColor(fog.r, fog.g, fog.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view.hasCamera) return;

    world_.Use();
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    Mat4 viewProj = Mat4::Perspective(view.fieldOfView, aspect, view.nearPlane, view.farPlane) *
                    Mat4::View(view.eye, view.rotation);
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(u_.eye, view.eye.x, view.eye.y, view.eye.z);
    float ambient = atmosphere_.ambient * std::max(0.0f, ambientIntensity);
    glUniform3f(u_.ambient, ambient * 0.85f, ambient * 0.92f, ambient);
    glUniform3f(u_.fogColor, fog.r, fog.g, fog.b);
    glUniform1f(u_.fogDensity, atmosphere_.fogDensity);

    float position[4 * kMaxShaderLights] = {}, colour[4 * kMaxShaderLights] = {}, direction[4 * kMaxShaderLights] = {};
    int count = std::min<int>(static_cast<int>(view.lights.size()), std::min(kMaxShaderLights, quality_.maxLights));
    for (int i = 0; i < count; ++i) {
        const LightItem& l = view.lights[i];
        float gain = l.intensity * (l.type == LightType::Spot ? atmosphere_.torchGain : atmosphere_.lampGain);
        int type = l.type == LightType::Point ? 0 : (l.type == LightType::Spot ? 1 : 2);
        position[i * 4 + 0] = l.position.x, position[i * 4 + 1] = l.position.y, position[i * 4 + 2] = l.position.z;
        position[i * 4 + 3] = l.range;
        colour[i * 4 + 0] = ToLinear(l.color.r) * gain, colour[i * 4 + 1] = ToLinear(l.color.g) * gain;
        colour[i * 4 + 2] = ToLinear(l.color.b) * gain, colour[i * 4 + 3] = static_cast<float>(type);
        Vector3 d = l.direction.Normalized();
        direction[i * 4 + 0] = d.x, direction[i * 4 + 1] = d.y, direction[i * 4 + 2] = d.z;
        direction[i * 4 + 3] = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
    }
    stats_.lights = count;
    glUniform1i(u_.lightCount, count);
    glUniform4fv(u_.lightPosition, kMaxShaderLights, position);
    glUniform4fv(u_.lightColor, kMaxShaderLights, colour);
    glUniform4fv(u_.lightDirection, kMaxShaderLights, direction);

    // The view mirrors z, which turns outward-facing triangles clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    std::vector<const dh::DrawItem*> transparent;
    for (const dh::DrawItem& item : view.items) {
        if (item.transparent) transparent.push_back(&item);
        else DrawItem(item);
    }
    std::sort(transparent.begin(), transparent.end(), [](auto* a, auto* b) { return a->depth > b->depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const dh::DrawItem* item : transparent) DrawItem(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::Draw(const Scene* scene, float ambientIntensity, Vector2 drawableSize, double seconds) {
    stats_ = {};
    int width = std::max(1, static_cast<int>(drawableSize.x)), height = std::max(1, static_cast<int>(drawableSize.y));
    float scale = std::clamp(quality_.renderScale, 0.25f, 1.0f);
    int tw = std::max(1, static_cast<int>(width * scale)), th = std::max(1, static_cast<int>(height * scale));
    EnsureTarget(tw, th);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, tw, th);
    WorldView view;
    if (scene) view = GatherWorld(*scene, quality_.maxLights);
    DrawWorld(view, ambientIntensity, tw, th);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    post_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glUniform1i(postU_.scene, 0);
    glUniform1f(postU_.time, static_cast<float>(std::fmod(seconds, 1000.0)));
    glUniform1f(postU_.grain, quality_.grain);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    glUniform2f(postU_.aspect, aspect > 1 ? aspect : 1.0f, aspect > 1 ? 1.0f : 1.0f / aspect);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);

    if (scene) ui_.Draw(*scene, {static_cast<float>(width), static_cast<float>(height)});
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
