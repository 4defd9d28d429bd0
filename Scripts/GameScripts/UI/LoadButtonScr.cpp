/*
 * Asks the file system on every update, so the button follows a general save created or removed
 * since the update before.
 */
#include "Scripts/GameScripts/UI/LoadButtonScr.h"

#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void LoadButtonScr::Update() { LoadButton->SetActive(SaveFiles::Exists(SaveFiles::kGeneral)); }

const ComponentType<LoadButtonScr> loadButtonScrType{"LoadButtonScr",
                                                     {Field("LoadButton", &LoadButtonScr::LoadButton)}};

}  // namespace dh
