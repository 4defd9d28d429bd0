#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace dh {

class PuzzleButtonScr;

// The eight-cell switch puzzle on a locked door. A press flips three cells; when all eight are
// lit the panel closes, the player's controls return and the door is unlocked for good, its
// picture showing the solved image. A rewarded video skips straight to the same solve.
class PuzzleScr : public Component {
public:
    static constexpr int kCellCount = 8;

    std::vector<Ref<GameObject>> Cells = std::vector<Ref<GameObject>>(kCellCount);  // each with a PuzzleButtonScr
    Ref<GameObject> puzzle;         // the puzzle panel
    Ref<GameObject> buttons;        // the action buttons group
    Ref<GameObject> controls;       // the movement controls group
    Ref<GameObject> door;           // the locked door's pivot, with its DoorScr
    Ref<GameObject> doorsImages;    // hidden by the solve
    Ref<GameObject> puzzleBut;      // the prompt
    Ref<GameObject> doorPuzzle;     // the picture on the door, a sprite renderer
    Ref<GameObject> puzzleEndButt;  // the skip control
    Ref<Collider> puzzleCol;        // the puzzle's volume; off for good once solved
    int cell1 = 0;                  // the cells of the press in progress
    int cell2 = 0;
    int cell3 = 0;
    std::shared_ptr<Sprite> puzzle2;  // the door's solved picture

    // A cell press, after the cell's GetCellNum: flips its three cells and solves when all are lit.
    void ChState();
    // The solve without looking at the cells, which stay as they are.
    void EndPuzzle();

private:
    PuzzleButtonScr& Cell(int index, std::string_view indexField = "cell") const;
    bool AllLit() const;
    void Solve();
};

}  // namespace dh
