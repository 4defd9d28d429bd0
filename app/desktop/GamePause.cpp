/*
 * Sends the application pause and reads from the time scale whether it took effect.
 */
#include "app/desktop/GamePause.h"

#include "engine/core/Engine.h"

namespace dh {

bool RequestPause(Engine& engine) {
    if (!engine.HasScene() || engine.time.timeScale == 0) return false;
    engine.SendApplicationPause();
    return engine.time.timeScale == 0;
}

}  // namespace dh
