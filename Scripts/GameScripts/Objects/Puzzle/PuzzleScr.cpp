#include "Scripts/GameScripts/Objects/Puzzle/PuzzleScr.h"

#include <cstddef>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Objects/Puzzle/PuzzleButtonScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListItem.h"
#include "engine/reflect/ComponentType.h"
#include "engine/render/SpriteRenderer.h"

namespace dh {

// An index outside the list is the scene's error and fails the press with a message.
PuzzleButtonScr& PuzzleScr::Cell(int index, std::string_view indexField) const {
    return ListItem(Cells, index, indexField, "Cells")->Require<PuzzleButtonScr>();
}

// A cell named twice flips twice and so ends as it was. All three are found before the first
// flips, so a press with a number outside the list flips nothing.
void PuzzleScr::ChState() {
    PuzzleButtonScr* flipped[] = {&Cell(cell1, "cell1"), &Cell(cell2, "cell2"), &Cell(cell3, "cell3")};
    for (PuzzleButtonScr* cell : flipped) cell->ChangeState();
    if (AllLit()) Solve();
}

bool PuzzleScr::AllLit() const {
    for (int i = 0; i < kCellCount; ++i)
        if (!Cell(i).active) return false;
    return true;
}

void PuzzleScr::EndPuzzle() { Solve(); }

// Nothing undoes the solve: the volume is off, so the prompt never returns, and the door stays
// unlocked whatever happens to the cells.
void PuzzleScr::Solve() {
    puzzle->SetActive(false);
    buttons->SetActive(true);
    controls->SetActive(true);
    door->Require<DoorScr>().close = false;
    doorsImages->SetActive(false);
    puzzleCol->enabled = false;
    puzzleBut->SetActive(false);
    puzzleEndButt->SetActive(false);
    doorPuzzle->Require<SpriteRenderer>().sprite = puzzle2;
}

const ComponentType<PuzzleScr> puzzleScrType{
    "PuzzleScr",
    {Field("Cells", &PuzzleScr::Cells), Field("puzzle", &PuzzleScr::puzzle), Field("buttons", &PuzzleScr::buttons),
     Field("controls", &PuzzleScr::controls), Field("door", &PuzzleScr::door),
     Field("doorsImages", &PuzzleScr::doorsImages), Field("puzzleBut", &PuzzleScr::puzzleBut),
     Field("doorPuzzle", &PuzzleScr::doorPuzzle), Field("puzzleEndButt", &PuzzleScr::puzzleEndButt),
     Field("puzzleCol", &PuzzleScr::puzzleCol), Field("cell1", &PuzzleScr::cell1), Field("cell2", &PuzzleScr::cell2),
     Field("cell3", &PuzzleScr::cell3), Field("puzzle2", &PuzzleScr::puzzle2)},
    {Operation("ChState", &PuzzleScr::ChState), Operation("EndPuzzle", &PuzzleScr::EndPuzzle)}};

}  // namespace dh
