#pragma once
#include "engine/core/Component.h"

namespace dh {

// A door with a prompt of its own, outside the floor's registry: any body in its volume raises the
// prompt, and the prompt toggles the door on the child pivot.
class DoorButtonScr : public Component {
public:
    Ref<GameObject> doorButton;  // this door's prompt
    // The pivot: the child of this object named "DoorPivot", found at Start (a scene value is
    // replaced). An object rather than a transform, since scene references name objects; the
    // pivot's transform is door->transform.
    Ref<GameObject> door;

    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void ChangeDoorA();
};

}  // namespace dh
