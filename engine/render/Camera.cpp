/*
 * Chooses a camera by walking the scene's objects on each call, with nothing cached, and lists the
 * three fields that data can set on one.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

Camera* Camera::Main() {
    if (!Engine::HasCurrent() || !Engine::Current().HasScene()) return nullptr;
    return MainOf(Engine::Current().CurrentScene());
}

Camera* Camera::MainOf(const Scene& scene) {
    Camera* fallback = nullptr;
    for (auto& o : scene.Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->Components()) {
            auto* camera = dynamic_cast<Camera*>(c.get());
            if (!camera || !camera->enabled) continue;
            // A tagged camera ends the search at once, while an untagged one is only remembered,
            // so a tagged camera later in the list still wins.
            if (o->tag == "MainCamera") return camera;
            if (!fallback) fallback = camera;
        }
    }
    return fallback;
}

const ComponentType<Camera> cameraType{"Camera",
                                       {Field("fieldOfView", &Camera::fieldOfView),
                                        Field("nearClipPlane", &Camera::nearClipPlane),
                                        Field("farClipPlane", &Camera::farClipPlane)}};

}  // namespace dh
