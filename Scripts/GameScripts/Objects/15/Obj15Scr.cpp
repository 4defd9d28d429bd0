#include "Scripts/GameScripts/Objects/15/Obj15Scr.h"

#include "Scripts/GameScripts/Objects/15/Obj15BGScr.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
// Neighbouring cells are this far apart in the tiles' local coordinates; rows run downwards.
constexpr float kPitch = 333;
}  // namespace

void Obj15Scr::CheckPos() {
    Obj15BGScr& board = bg15->Require<Obj15BGScr>();
    // Before the board has filled its grid every cell reads as the gap, and a move would put a
    // tile on top of another for the rest of the scene.
    if (!board.Filled()) return;
    Vector3& at = transform->localPosition;
    // Moves the tile by (di, dj) cells when that neighbour is the gap and no move came first.
    auto slide = [&](bool onBoard, int di, int dj) {
        if (did || !onBoard || board.Cell(i + di, j + dj).IsSet()) return;
        at.x += kPitch * static_cast<float>(di);
        at.y -= kPitch * static_cast<float>(dj);
        board.Cell(i + di, j + dj) = gameObject;
        board.Cell(i, j) = Ref<GameObject>();
        did = true;
        i += di;
        j += dj;
    };
    did = false;
    slide(i != 2, 1, 0);   // right
    slide(j != 2, 0, 1);   // down
    slide(i != 0, -1, 0);  // left
    slide(j != 0, 0, -1);  // up
    board.Check();
}

const ComponentType<Obj15Scr> obj15ScrType{
    "Obj15Scr",
    {Field("i", &Obj15Scr::i), Field("j", &Obj15Scr::j), Field("bg15", &Obj15Scr::bg15)},
    {Operation("CheckPos", &Obj15Scr::CheckPos)}};

}  // namespace dh
