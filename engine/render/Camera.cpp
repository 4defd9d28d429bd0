#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

Camera* Camera::Main() {
    if (!Engine::HasCurrent() || !Engine::Current().HasScene()) return nullptr;
    Camera* fallback = nullptr;
    for (Camera* camera : Engine::Current().CurrentScene().FindAll<Camera>()) {
        if (!camera->enabled) continue;
        if (camera->gameObject->tag == "MainCamera") return camera;
        if (!fallback) fallback = camera;
    }
    return fallback;
}

const ComponentType<Camera> cameraType{"Camera",
                                       {Field("fieldOfView", &Camera::fieldOfView),
                                        Field("nearClipPlane", &Camera::nearClipPlane),
                                        Field("farClipPlane", &Camera::farClipPlane)}};

}  // namespace dh
