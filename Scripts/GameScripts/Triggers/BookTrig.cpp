#include "Scripts/GameScripts/Triggers/BookTrig.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void BookTrig::OnTriggerEnter(Collider& other) {
    if (prompt::ByName(other)) bookButt->SetActive(true);
}

void BookTrig::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) bookButt->SetActive(false);
}

const ComponentType<BookTrig> bookTrigType{"BookTrig", {Field("bookButt", &BookTrig::bookButt)}};

}  // namespace dh
