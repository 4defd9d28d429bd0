#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"

namespace dh {

// The floor's count of painting fragments held, and the release of the Doctor. Each fragment's
// prompt adds one; the torn painting takes them all. FreeDoc shows the Doctor, holds the view on
// him while his door swings open, and then lets him walk. From then on the door is set open and
// the Doctor's agent switched on again every 6.5 seconds for as long as this object is active.
class PaintsPartsScr : public Component {
public:
    Ref<GameObject> paintPartButt;  // the shared fragment prompt
    Ref<GameObject> doctor;         // inactive until released
    Ref<GameObject> door;           // the pivot of the door he waits behind, with its DoorScr
    Ref<GameObject> cam;            // the player's camera
    int parts = 0;                  // fragments held; the general save carries it
    Ref<AudioSource> aud;           // the sound of the release
    Ref<NavMeshAgent> nav;          // the Doctor's agent

    void Update() override;

    // The fragment prompt's action. The prompt is expected to deactivate the fragment as well:
    // while its volume is live the prompt comes back at the next physics step.
    void AddPart();
    // The Doctor's release, invoked by a scene control.
    void FreeDoc();

private:
    Routine Delay();

    bool lookAtDoc = false;  // the camera is held on the Doctor
};

}  // namespace dh
