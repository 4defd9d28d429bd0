/*
 * Loads floors by fixed scene number; load0floor asks for 3, because 0 is the menu.
 */
#include "Scripts/GameScripts/Menu/floor2load.h"

#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void floor2load::load2floor() { Scenes::Load(2); }
void floor2load::load0floor() { Scenes::Load(3); }

const ComponentType<floor2load> floor2loadType{
    "floor2load", {}, {Operation("load2floor", &floor2load::load2floor), Operation("load0floor", &floor2load::load0floor)}};

}  // namespace dh
