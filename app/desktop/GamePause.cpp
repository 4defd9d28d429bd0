#include "app/desktop/GamePause.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

bool RequestPause(Engine& engine) {
    if (!engine.HasScene() || engine.time.timeScale == 0) return false;
    const ComponentTypeInfo* type = ComponentRegistry::Instance().Find("PauseScr");
    const OperationInfo* pause = type ? type->FindOperation("Pause") : nullptr;
    if (!pause) return false;
    for (auto& object : engine.CurrentScene().Objects()) {
        if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
        for (auto& c : object->Components()) {
            if (c->Type() != type || !c->enabled) continue;
            Component* component = c.get();
            Guarded(component, "Pause", [&] { pause->invoke(*component, ""); });
            return true;
        }
    }
    return false;
}

}  // namespace dh
