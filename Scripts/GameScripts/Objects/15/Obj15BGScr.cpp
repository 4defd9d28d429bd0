#include "Scripts/GameScripts/Objects/15/Obj15BGScr.h"

#include <stdexcept>
#include <string>

#include "Scripts/GameScripts/Riddles/Scr15.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void Obj15BGScr::Start() {
    // The tiles start in reading order with the gap in the lower right; the scene places each
    // tile in its cell and gives it the same column and row.
    gmArr = Grid{{go1, go4, go7}, {go2, go5, go8}, {go3, go6, Ref<GameObject>()}};
    filled_ = true;
}

Ref<GameObject>& Obj15BGScr::Cell(int i, int j) {
    if (i < 0 || i > 2 || j < 0 || j > 2)
        throw std::out_of_range("cell (" + std::to_string(i) + ", " + std::to_string(j) + ") is off the board");
    return gmArr.at(i).at(j);
}

bool Obj15BGScr::Holds(int i, int j, const Ref<GameObject>& tile) const {
    return gmArr.at(i).at(j).TryGet() == &tile.Get();
}

void Obj15BGScr::Check() {
    // The picture: the gap back in the lower-right corner, the tiles an even shuffle of the start.
    bool solved = Holds(0, 0, go3) && Holds(1, 0, go2) && Holds(2, 0, go1) &&  //
                  Holds(0, 1, go8) && Holds(1, 1, go4) && Holds(2, 1, go7) &&  //
                  Holds(0, 2, go6) && Holds(1, 2, go5);
    if (solved) StartRoutine(EndAfterWait());
}

Routine Obj15BGScr::EndAfterWait() {
    co_await WaitSeconds(2);
    // Closing the board ends every wait it runs, so a second solve within the two seconds never
    // rewards twice.
    gameObject->SetActive(false);
    box->Require<Scr15>().End15();
}

const ComponentType<Obj15BGScr> obj15BGScrType{
    "Obj15BGScr",
    {Field("go1", &Obj15BGScr::go1), Field("go2", &Obj15BGScr::go2), Field("go3", &Obj15BGScr::go3),
     Field("go4", &Obj15BGScr::go4), Field("go5", &Obj15BGScr::go5), Field("go6", &Obj15BGScr::go6),
     Field("go7", &Obj15BGScr::go7), Field("go8", &Obj15BGScr::go8), Field("box", &Obj15BGScr::box),
     Field("gmArr", &Obj15BGScr::gmArr)},
    {Operation("Check", &Obj15BGScr::Check)}};

}  // namespace dh
