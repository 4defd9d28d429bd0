#pragma once
#include "engine/core/Component.h"

namespace dh {

// The staircase of the first floor down to the third. On the first floor any body entering marks
// the landing (`lvl1`); the player's body also raises the prompt and writes the arrival point
// that the general save carries to the third floor.
class Floor0TriggerScr : public Component {
public:
    Ref<GameObject> stairButt;
    Ref<GameObject> canvas;      // carries the scene's SaveScr
    Ref<GameObject> playerInfo;  // carries the PlayerInfoScr the general save reads
    int Pos = 0;                 // which arrival point: 0 or 1
    float PosX1 = 0, PosY1 = 0, PosZ1 = 0;
    float PosX2 = 0, PosY2 = 0, PosZ2 = 0;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Writes the arrival point, then loads the third floor.
    void Load0Level();

private:
    void WriteArrivalPoint();
};

}  // namespace dh
