/*
 * Shows the pickup prompt while a body accepted by prompt::ByName is in the volume; the press
 * removes the book and reports it to the canvas's SaveScr.
 */
#include "Scripts/GameScripts/Triggers/BookTrig.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void BookTrig::OnTriggerEnter(Collider& other) {
    if (prompt::ByName(other)) bookButt->SetActive(true);
}

void BookTrig::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) bookButt->SetActive(false);
}

void BookTrig::TakeBook() {
    book->SetActive(false);
    // Hidden by hand, since the player can still be standing in the volume with no exit to hide
    // it.
    bookButt->SetActive(false);
    canvas->Require<SaveScr>().GetBook();
}

const ComponentType<BookTrig> bookTrigType{
    "BookTrig",
    {Field("bookButt", &BookTrig::bookButt), Field("book", &BookTrig::book), Field("canvas", &BookTrig::canvas)},
    {Operation("TakeBook", &BookTrig::TakeBook)}};

}  // namespace dh
