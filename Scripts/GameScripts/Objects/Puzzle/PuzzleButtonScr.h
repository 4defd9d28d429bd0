#pragma once
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"

namespace dh {

// One cell of the puzzle, on an interface button with an image. A press flips the same three
// cells every time: the button first hands this cell's three indices to the puzzle, then asks
// the puzzle to flip them.
class PuzzleButtonScr : public Component {
public:
    Ref<GameObject> Puzzle;  // carries the PuzzleScr
    int chCell1 = 0;         // the cells a press of this one flips, as indices of PuzzleScr.Cells
    int chCell2 = 0;
    int chCell3 = 0;
    std::shared_ptr<Sprite> activ;    // a lit cell
    std::shared_ptr<Sprite> inactiv;  // a dark cell
    bool active = false;              // lit

    void GetCellNum();
    void ChangeState();
};

}  // namespace dh
