#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace dh {

// The board of the fifteen puzzle: eight tiles and a gap on three columns and three rows. It
// knows which tile stands in which cell and tells the box's reward sequence two seconds after the
// tiles first form the picture.
class Obj15BGScr : public Component {
public:
    using Grid = std::vector<std::vector<Ref<GameObject>>>;

    Ref<GameObject> go1, go2, go3, go4, go5, go6, go7, go8;  // the tiles
    Ref<GameObject> box;                                      // carries the Scr15 that the solve starts
    // gmArr[i][j] is the tile in column i (left to right) and row j (top to bottom); the one
    // unset cell is the gap.
    Grid gmArr = Grid(3, std::vector<Ref<GameObject>>(3));

    void Start() override;

    // The solved test, run after every tile press. A solved board waits two seconds, closes
    // itself and starts the reward; a press in between may move a tile again, and the reward
    // still comes.
    void Check();

    // Whether the grid holds the tiles yet: it is filled when the board starts, which is after
    // the frame that opened it has delivered its presses.
    bool Filled() const { return filled_; }

    // The cell at column i, row j; a column or row off the board is an error of the scene.
    Ref<GameObject>& Cell(int i, int j);

private:
    bool Holds(int i, int j, const Ref<GameObject>& tile) const;
    Routine EndAfterWait();

    bool filled_ = false;
};

}  // namespace dh
