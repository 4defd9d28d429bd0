#pragma once
#include "engine/core/Component.h"

namespace dh {

// One tile of the fifteen puzzle, an interface button. A press slides the tile into the gap when
// the gap is a neighbour, one cell at once, and has the board test the picture either way.
class Obj15Scr : public Component {
public:
    int i = 0;             // the tile's column; the scene sets it to the start cell
    int j = 0;             // the tile's row
    Ref<GameObject> bg15;  // carries the board's Obj15BGScr

    void CheckPos();

private:
    bool did = false;  // a move was made during the current press
};

}  // namespace dh
