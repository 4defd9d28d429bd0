#pragma once
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace dh {

// Watches the player's health and runs the death sequence: at once the interface goes and a
// light comes on, four seconds later the screamer lunges and screams (the mouth then shows the
// restart button three seconds after that). It also drives the player animator's "damaged" look.
class PlayerSoundScr : public Component {
public:
    Ref<Animator> anim;            // the player's animator: "dead" and "damaged"
    Ref<Animation> an;             // holds the "DoctorScreamer" clip
    Ref<GameObject> playersHealth;  // carries the HealthScr
    Ref<GameObject> controls;
    Ref<GameObject> buttons;
    Ref<GameObject> objects;
    Ref<GameObject> info;
    Ref<GameObject> light;     // hidden at death
    Ref<GameObject> headLight;  // switched on at death
    Ref<GameObject> mouth;      // carries the ScareScr that screams

    void Update() override;

    // Does nothing; a receiver for scene events.
    void Dead();

private:
    Routine Screamer();

    bool once = false;  // the screamer animation has been started
};

}  // namespace dh
