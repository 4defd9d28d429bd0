#pragma once
#include "engine/core/Component.h"

namespace dh {

class Scene;

// A view into the scene; the renderer draws what the main camera sees.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 100;

    // The first active, enabled camera of the current scene on an object tagged "MainCamera",
    // else the first active, enabled camera; nullptr when there is none or no scene.
    static Camera* Main();
    // The same choice in a given scene, for code that draws or hears a scene without a running engine.
    static Camera* MainOf(const Scene& scene);
};

}  // namespace dh
