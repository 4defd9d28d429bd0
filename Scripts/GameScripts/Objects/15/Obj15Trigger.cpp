/*
 * Swaps the scene between walking and puzzle play: volume events drive only the prompt, while the
 * two operations trade the control groups for the board and its skip button.
 */
#include "Scripts/GameScripts/Objects/15/Obj15Trigger.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void Obj15Trigger::OnTriggerEnter(Collider& other) {
    if (prompt::Any(other)) obj15Button->SetActive(true);
}

void Obj15Trigger::OnTriggerExit(Collider& other) {
    // No count of bodies is kept, so one leaving hides the prompt even while another still stands
    // inside.
    if (prompt::Any(other)) obj15Button->SetActive(false);
}

void Obj15Trigger::Obj15On() {
    end15Butt->SetActive(true);
    controls->SetActive(false);
    buttons->SetActive(false);
    obj15->SetActive(true);
}

// Reverses Obj15On object by object and leaves the prompt as it is.
void Obj15Trigger::Obj15Off() {
    end15Butt->SetActive(false);
    obj15->SetActive(false);
    controls->SetActive(true);
    buttons->SetActive(true);
}

const ComponentType<Obj15Trigger> obj15TriggerType{
    "Obj15Trigger",
    {Field("obj15Button", &Obj15Trigger::obj15Button), Field("controls", &Obj15Trigger::controls),
     Field("buttons", &Obj15Trigger::buttons), Field("obj15", &Obj15Trigger::obj15),
     Field("end15Butt", &Obj15Trigger::end15Butt)},
    {Operation("Obj15On", &Obj15Trigger::Obj15On), Operation("Obj15Off", &Obj15Trigger::Obj15Off)}};

}  // namespace dh
