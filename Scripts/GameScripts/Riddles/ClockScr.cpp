#include "Scripts/GameScripts/Riddles/ClockScr.h"

#include "Scripts/GameScripts/Riddles/PaintScr.h"
#include "Scripts/Player/CharacterMovment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

constexpr double kReleaseSeconds = 2;

// The marks, as inclusive windows on the z and w of each hand's world rotation. For a turn about
// the world z axis they accept +120 to +122.6 degrees for the hour hand and the mirror turn for the
// minute hand. The float literals keep a scene value written as a bound (0.48) on its bound.
struct Window {
    float low, high;
    bool Holds(float v) const { return v >= low && v <= high; }
};
constexpr Window kMinuteZ{-0.9f, -0.85f};
constexpr Window kMinuteW{0.48f, 0.5f};
constexpr Window kHourZ{0.85f, 0.9f};
constexpr Window kHourW{0.48f, 0.5f};

// The fixed facing the end gives the player: about 69.6 degrees about the vertical, toward the
// painting.
constexpr Quaternion kFacingPainting{0, -0.57f, 0, -0.82f};

}  // namespace

void ClockScr::Start() {
    _movement = FindFirst<CharacterMovment>();
    _movement.SetFieldName("_movement");
}

// The painting reports while it slides; the camera is held on it, and the look and the walk are
// suspended until the release routine hands them back.
void ClockScr::Update() {
    if (!lookAtPaint) return;
    // A floor restored while its painting was still sliding has not run the end in this scene;
    // the view must still come back once the painting stops.
    if (!releasing_) StartRelease();
    player->Require<CharacterController>().enabled = false;
    _movement->Active = true;
    camera->transform.LookAt(paint->transform.Position());
}

void ClockScr::ClockOn() {
    clock->SetActive(true);
    controls->SetActive(false);
    clockButton->SetActive(false);
    flashLightButton->SetActive(false);
    clockCloseButton->SetActive(true);
    clockEndButton->SetActive(true);
}

void ClockScr::ClockOff() {
    clock->SetActive(false);
    controls->SetActive(true);
    clockButton->SetActive(true);
    flashLightButton->SetActive(true);
    clockCloseButton->SetActive(false);
    clockEndButton->SetActive(false);
}

void ClockScr::ChangeZ(float z) { ZRot = z; }
void ClockScr::ChangeW(float w) { WRot = w; }

void ClockScr::ChangeRotH() {
    arrowH->transform.SetRotation({0, 0, ZRot, WRot});
    TestHands();
}

void ClockScr::ChangeRotM() {
    arrowM->transform.SetRotation({0, 0, ZRot, WRot});
    TestHands();
}

// The skip by a rewarded video: the same end, without looking at the hands.
void ClockScr::EndClock() { EndSequence(); }

// Both hands are read back, so a hand set by an earlier press keeps counting.
void ClockScr::TestHands() {
    Quaternion m = arrowM->transform.Rotation();
    Quaternion h = arrowH->transform.Rotation();
    if (!kMinuteZ.Holds(m.z) || !kMinuteW.Holds(m.w)) return;
    if (!kHourZ.Holds(h.z) || !kHourW.Holds(h.w)) return;
    EndSequence();
}

void ClockScr::EndSequence() {
    ClockOff();
    player->transform.SetRotation(kFacingPainting);
    paint->Require<PaintScr>().open = true;
    touchPad->SetActive(false);
    camera->transform.LookAt(paint->transform.Position());
    clockTrig->enabled = false;
    clockButt->SetActive(false);
    safePinCol->enabled = true;
    StartRelease();
}

void ClockScr::StartRelease() {
    releasing_ = true;
    StartRoutine(Delay());
}

// Every two seconds, for the rest of the scene, the look area, the look and the walk come back.
// While the painting still slides, the next Update takes the view again; once it has stopped, the
// next release is final. The routine also undoes any other script's hold on the view within two
// seconds, since it writes the same flag and controller.
Routine ClockScr::Delay() {
    for (;;) {
        co_await WaitSeconds(kReleaseSeconds);
        touchPad->SetActive(true);
        _movement->Active = false;
        player->Require<CharacterController>().enabled = true;
    }
}

const ComponentType<ClockScr> clockScrType{
    "ClockScr",
    {Field("arrowH", &ClockScr::arrowH), Field("arrowM", &ClockScr::arrowM), Field("clock", &ClockScr::clock),
     Field("controls", &ClockScr::controls), Field("clockButton", &ClockScr::clockButton),
     Field("flashLightButton", &ClockScr::flashLightButton), Field("clockCloseButton", &ClockScr::clockCloseButton),
     Field("touchPad", &ClockScr::touchPad), Field("paint", &ClockScr::paint), Field("clockButt", &ClockScr::clockButt),
     Field("clockEndButton", &ClockScr::clockEndButton), Field("camera", &ClockScr::camera),
     Field("player", &ClockScr::player), Field("lookAtPaint", &ClockScr::lookAtPaint),
     Field("clockTrig", &ClockScr::clockTrig), Field("safePinCol", &ClockScr::safePinCol)},
    {Operation("ClockOn", &ClockScr::ClockOn), Operation("ClockOff", &ClockScr::ClockOff),
     Operation("ChangeZ", &ClockScr::ChangeZ), Operation("ChangeW", &ClockScr::ChangeW),
     Operation("ChangeRotH", &ClockScr::ChangeRotH), Operation("ChangeRotM", &ClockScr::ChangeRotM),
     Operation("EndClock", &ClockScr::EndClock)}};

}  // namespace dh
