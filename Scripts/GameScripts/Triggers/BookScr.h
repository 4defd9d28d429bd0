#pragma once
#include "engine/core/Component.h"

namespace dh {

// The book as it is put into the shelf: the shelf's prompt activates it, it slides back into the
// shelf by a fixed step per frame, and two seconds after it arrives it sets the shelf moving.
// The thresholds are world coordinates of the first floor.
class BookScr : public Component {
public:
    Ref<GameObject> bookShelf;  // carries the BookShelfScr

    void Update() override;
    // A book a restored floor finds placed (its shelf open): shown where its slide ended, and the
    // slide and the shelf's start not played again.
    void RestorePlaced();

private:
    Routine WaitTime();

    bool once = false;  // the book has arrived
};

}  // namespace dh
