/*
 * Offers scene controls operations without arguments, each loading one fixed scene by number.
 */
#include "Scripts/GameScripts/Menu/floor1load.h"

#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void floor1load::load1floor() { Scenes::Load(1); }
// The numbers depend on the scene order: 0 is the menu, 1 the first floor, 4 the ending.
void floor1load::EndGame() { Scenes::Load(4); }
void floor1load::Menu() { Scenes::Load(0); }

const ComponentType<floor1load> floor1loadType{"floor1load",
                                               {},
                                               {Operation("load1floor", &floor1load::load1floor),
                                                Operation("EndGame", &floor1load::EndGame),
                                                Operation("Menu", &floor1load::Menu)}};

}  // namespace dh
