#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace dh {

// A doorway of the navigation mesh: the box (center and size in this object's space, turned only
// about the vertical axis) gets polygons of its own, and agents may not path through them while
// the door is locked. The door's lock is a boolean field of one of its components, named by type
// and field (a door pivot's "DoorScr" and "close"), read every frame, so the mesh never has to be
// built again when a door is locked or unlocked. A barred doorway keeps agents out whatever its
// door does: a threshold the walkers of the mesh never cross, so the room behind it is a refuge.
// The colliders of the door's own object and its
// children (the leaf) are not navigation geometry: whether agents pass is the doorway's business.
class NavMeshDoorway : public Component {
public:
    Ref<GameObject> door;
    std::string lockComponent;  // type name of the component on `door` that holds the lock
    std::string lockField;      // its boolean field; true keeps agents out
    bool barred = false;        // agents never pass, open door or shut
    Vector3 center{0, 0, 0};
    Vector3 size{1, 2, 1};

    // Whether the door is locked now; never, when no lock is named. A door without the named
    // component or field is an error of the scene and throws.
    bool Locked() const;
    // Whether agents are kept out now: barred, or locked.
    bool KeepsOut() const { return barred || Locked(); }

    // The box's floor plan in world space (four corners, counter-clockwise seen from above) and
    // its height range.
    struct Footprint {
        std::array<Vector3, 4> corners;
        float minY = 0, maxY = 0;
    };
    Footprint WorldFootprint() const;
};

}  // namespace dh
