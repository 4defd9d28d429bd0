#include "Scripts/GameScripts/Doors/DoorScr.h"

#include <algorithm>
#include <cmath>

#include "Scripts/GameScripts/UI/TipsScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// The leaf is walked through while it is mid-swing, so its collider is off while the pivot's world
// turn (the y of its quaternion) lies strictly inside one of these. They were tuned for doors that
// stand at the identity when closed; they do not follow a door's own angles.
struct Window {
    float low, high;
};
constexpr Window kMidSwing[] = {{0.1f, 0.6f}, {-0.6f, -0.1f}, {0.72f, 0.98f}};

bool MidSwing(float y) {
    return std::any_of(std::begin(kMidSwing), std::end(kMidSwing), [y](Window w) { return y > w.low && y < w.high; });
}

// A turn about the pivot's local vertical axis, with no tilt and no roll.
Quaternion TurnAboutUp(float degrees) {
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    return {0, std::sin(half), 0, std::cos(half)};
}

}  // namespace

void DoorScr::Start() {
    aud = GetComponent<AudioSource>();
    aud.SetFieldName("aud");
}

void DoorScr::Update() {
    col->enabled = !MidSwing(transform->Rotation().y);
    // The leaf covers the same share of its remaining turn every frame: quick at first, easing in,
    // never past the target. A press mid-swing only moves the target, so the leaf turns back from
    // wherever it is.
    Quaternion target = TurnAboutUp(open ? doorOpAngle : doorClAngle);
    float share = std::min(smooth * Time::DeltaTime(), 1.0f);
    transform->localRotation = Quaternion::Slerp(transform->localRotation, target, share);
}

void DoorScr::ChangeDoorState() {
    // A jammed door says so even when it is locked as well.
    if (close || swamp) {
        (swamp ? swampedTip : closedTip)->Require<TipsScr>().Unfade();
        aud->clip = closed;
        aud->Play();
        return;
    }
    aud->clip = opened;
    aud->Play();
    open = !open;
}

const ComponentType<DoorScr> doorScrType{
    "DoorScr",
    {Field("doorOpAngle", &DoorScr::doorOpAngle), Field("doorClAngle", &DoorScr::doorClAngle),
     Field("smooth", &DoorScr::smooth), Field("open", &DoorScr::open), Field("close", &DoorScr::close),
     Field("swamp", &DoorScr::swamp), Field("closed", &DoorScr::closed), Field("opened", &DoorScr::opened),
     Field("col", &DoorScr::col), Field("swampedTip", &DoorScr::swampedTip), Field("closedTip", &DoorScr::closedTip)},
    {Operation("ChangeDoorState", &DoorScr::ChangeDoorState)}};

}  // namespace dh
