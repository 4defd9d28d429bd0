/*
 * Restarts by loading scene 1 directly, without looking at the save as the menu's StartGame does.
 */
#include "Scripts/GameScripts/Menu/RestartScr.h"

#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void RestartScr::Restart() { Scenes::Load(1); }

const ComponentType<RestartScr> restartScrType{"RestartScr", {}, {Operation("Restart", &RestartScr::Restart)}};

}  // namespace dh
