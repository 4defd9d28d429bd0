#pragma once
#include "app/render/Gl.h"

namespace dh {

// The torch's shadow map: a square depth texture that the world pass reads with depth comparison
// and linear filtering, so every lookup is already a small soft-edged average.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes (or remakes at a new size) the map and binds it for drawing depth into.
    void BeginDraw(int size);
    int Size() const { return size_; }
    GLuint Texture() const { return depth_; }

private:
    GLuint fbo_ = 0, depth_ = 0;
    int size_ = 0;
};

}  // namespace dh
