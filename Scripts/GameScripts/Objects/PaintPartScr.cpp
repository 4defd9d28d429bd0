/*
 * Ties a fragment's prompt to its volume through physics events alone.
 */
#include "Scripts/GameScripts/Objects/PaintPartScr.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void PaintPartScr::OnTriggerStay(Collider& other) {
    if (prompt::ByName(other)) paintPartButton->SetActive(true);
}

// The stay event can only raise the prompt, so without this it would remain up after the player
// walks away.
void PaintPartScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) paintPartButton->SetActive(false);
}

const ComponentType<PaintPartScr> paintPartScrType{"PaintPartScr",
                                                   {Field("paintPartButton", &PaintPartScr::paintPartButton)}};

}  // namespace dh
