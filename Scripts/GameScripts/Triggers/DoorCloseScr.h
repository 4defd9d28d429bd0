#pragma once
#include "engine/core/Component.h"

namespace dh {

// The trap of the code-locked door: the player walking through its volume shuts the standing-open
// door behind them. Once the door is nearly shut the lock plays the slam, the door gets its usual
// turning rate back and the trap switches itself off for good.
class DoorCloseScr : public Component {
public:
    Ref<GameObject> door;     // the trap door's pivot, with its DoorScr
    Ref<GameObject> pincode;  // carries the door's PincodeScr

    void OnTriggerEnter(Collider& other) override;
    void Update() override;
};

}  // namespace dh
