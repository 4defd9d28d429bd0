#pragma once
#include "engine/core/Component.h"

namespace dh {

// The Doctor, the pursuer who walks each floor. So far only the door he stands at: the door
// triggers he walks through write their door number here. The pursuer's behaviour is added with
// the Doctor.
class BorrowScr : public Component {
public:
    int doorNum = 0;  // the registry number of the door trigger the Doctor entered last
};

}  // namespace dh
