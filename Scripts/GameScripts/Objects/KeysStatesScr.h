#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace dh {

// The key registry of a floor. All keys of the floor share one prompt; the key triggers write the
// number of the key the player stands at, and the prompt takes that key. A key only unlocks its
// door: the door stays shut until the player opens it.
class KeysStatesScr : public Component {
public:
    std::vector<Ref<GameObject>> Keys = std::vector<Ref<GameObject>>(6);  // by key number
    Ref<GameObject> door1;
    Ref<GameObject> door2;
    Ref<GameObject> door3;
    Ref<GameObject> keyButton;  // the shared key prompt
    Ref<GameObject> canvas;     // carries the scene's SaveScr
    int keyNum = 0;             // the key whose volume the player stood in last

    // Takes the key numbered keyNum; a number without a row leaves everything, prompt included.
    void GetKey();
};

}  // namespace dh
