#include "Scripts/GameScripts/Objects/Puzzle/PuzzleTrigger.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

// The prompt sits in the action group, which the open panel hides, so raising it again while the
// panel is up shows nothing until the panel closes.
void PuzzleTrigger::OnTriggerStay(Collider& other) {
    if (prompt::Any(other)) puzzleButton->SetActive(true);
}

void PuzzleTrigger::OnTriggerExit(Collider& other) {
    if (prompt::Any(other)) puzzleButton->SetActive(false);
}

void PuzzleTrigger::PuzzleOn() {
    buttons->SetActive(false);
    controls->SetActive(false);
    puzzle->SetActive(true);
    endPuzzleButt->SetActive(true);
}

// The cells keep their states while the panel is closed.
void PuzzleTrigger::PuzzleOff() {
    buttons->SetActive(true);
    controls->SetActive(true);
    puzzle->SetActive(false);
    endPuzzleButt->SetActive(false);
}

const ComponentType<PuzzleTrigger> puzzleTriggerType{
    "PuzzleTrigger",
    {Field("puzzleButton", &PuzzleTrigger::puzzleButton), Field("buttons", &PuzzleTrigger::buttons),
     Field("controls", &PuzzleTrigger::controls), Field("puzzle", &PuzzleTrigger::puzzle),
     Field("endPuzzleButt", &PuzzleTrigger::endPuzzleButt)},
    {Operation("PuzzleOn", &PuzzleTrigger::PuzzleOn), Operation("PuzzleOff", &PuzzleTrigger::PuzzleOff)}};

}  // namespace dh
