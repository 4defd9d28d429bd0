/*
 * Raises the piano's prompt when the player enters and lowers it when he leaves; in between it is
 * not touched, so a prompt hidden meanwhile stays down until the next entry.
 */
#include "Scripts/GameScripts/Triggers/PianoTriggerScr.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void PianoTriggerScr::OnTriggerEnter(Collider& other) {
    if (prompt::ByName(other)) pianoButton->SetActive(true);
}

void PianoTriggerScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) pianoButton->SetActive(false);
}

const ComponentType<PianoTriggerScr> pianoTriggerScrType{"PianoTriggerScr",
                                              {Field("pianoButton", &PianoTriggerScr::pianoButton)}};

}  // namespace dh
