/*
 * Gives the puzzle its two halves of a press: the pressed cell copies its three indices into the
 * shared PuzzleScr, whose ChState then calls ChangeState on the cells they name.
 */
#include "Scripts/GameScripts/Objects/Puzzle/PuzzleButtonScr.h"

#include "Scripts/GameScripts/Objects/Puzzle/PuzzleScr.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/Widgets.h"

namespace dh {

// Run after ChState instead of before it, this would leave the puzzle flipping the previous
// press's cells.
void PuzzleButtonScr::GetCellNum() {
    PuzzleScr& puzzle = Puzzle->Require<PuzzleScr>();
    puzzle.cell1 = chCell1;
    puzzle.cell2 = chCell2;
    puzzle.cell3 = chCell3;
}

void PuzzleButtonScr::ChangeState() {
    active = !active;
    // The solve test reads active, not the image, so both change together here.
    gameObject->Require<Image>().sprite = active ? activ : inactiv;
}

const ComponentType<PuzzleButtonScr> puzzleButtonScrType{
    "PuzzleButtonScr",
    {Field("Puzzle", &PuzzleButtonScr::Puzzle), Field("chCell1", &PuzzleButtonScr::chCell1),
     Field("chCell2", &PuzzleButtonScr::chCell2), Field("chCell3", &PuzzleButtonScr::chCell3),
     Field("activ", &PuzzleButtonScr::activ), Field("inactiv", &PuzzleButtonScr::inactiv),
     Field("active", &PuzzleButtonScr::active)},
    {Operation("GetCellNum", &PuzzleButtonScr::GetCellNum), Operation("ChangeState", &PuzzleButtonScr::ChangeState)}};

}  // namespace dh
