#pragma once
#include "engine/core/Component.h"

namespace dh {

// The volume around one key. While the player is inside it keeps the shared key prompt up and
// tells the floor's key registry that this is the key a press would take.
class KeysTriggerScr : public Component {
public:
    Ref<GameObject> keyButton;  // the floor's shared key prompt
    Ref<GameObject> keyStates;  // carries the floor's KeysStatesScr
    int keyNum = 0;

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace dh
