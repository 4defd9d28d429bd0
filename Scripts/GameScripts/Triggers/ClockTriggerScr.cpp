/*
 * Shows and hides one prompt as the player's body crosses the edge of the volume; the test goes by
 * object name, so the Doctor walking through changes nothing.
 */
#include "Scripts/GameScripts/Triggers/ClockTriggerScr.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void ClockTriggerScr::OnTriggerEnter(Collider& other) {
    if (prompt::ByName(other)) clockButton->SetActive(true);
}

void ClockTriggerScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) clockButton->SetActive(false);
}

const ComponentType<ClockTriggerScr> clockTriggerScrType{"ClockTriggerScr",
                                              {Field("clockButton", &ClockTriggerScr::clockButton)}};

}  // namespace dh
