#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace dh {

class CharacterMovment;

// The clock riddle: the prompt opens a clock face whose position controls put the hour or the
// minute hand at a rotation. With both hands on their marks the clock closes for good, the player
// is turned toward the painting that slides aside, the camera is held on it while it moves, and
// the safe's pincode volume comes alive.
//
// The view is handed back by an endless routine of this component's object, and the holding of
// the view runs in its Update, so the scene keeps this component on an object that stays active
// (not on the face panel, which closing hides).
//
// `camera` and `player` name the objects whose transforms are used; scene fields hold objects.
class ClockScr : public Component {
public:
    Ref<GameObject> arrowH;            // the hour hand, turned by its world rotation
    Ref<GameObject> arrowM;            // the minute hand
    Ref<GameObject> clock;             // the clock-face panel
    Ref<GameObject> controls;          // the movement controls group
    Ref<GameObject> clockButton;       // the clock prompt
    Ref<GameObject> flashLightButton;  // hidden while the face is open
    Ref<GameObject> clockCloseButton;  // the face's close control
    Ref<GameObject> touchPad;          // the look area
    Ref<GameObject> paint;             // the painting that slides aside; carries a PaintScr
    Ref<GameObject> clockButt;         // hidden by the end; the clock prompt, so none is left on screen
    Ref<GameObject> clockEndButton;    // the skip control that offers a rewarded video
    Ref<GameObject> camera;            // the player's camera
    Ref<GameObject> player;            // the player's body with its character controller
    bool lookAtPaint = false;          // written by the painting: true while it slides
    Ref<Collider> clockTrig;           // the clock's trigger volume
    Ref<Collider> safePinCol;          // the trigger volume of the safe's pincode lock

    void Start() override;
    void Update() override;

    void ClockOn();
    void ClockOff();
    void ChangeZ(float z);
    void ChangeW(float w);
    void ChangeRotH();
    void ChangeRotM();
    void EndClock();

private:
    void TestHands();
    void EndSequence();
    void StartRelease();
    Routine Delay();

    float ZRot = 0;  // the rotation the next hand operation applies: (0, 0, ZRot, WRot)
    float WRot = 0;
    Ref<CharacterMovment> _movement;
    bool releasing_ = false;  // the release routine has been started in this scene
};

}  // namespace dh
