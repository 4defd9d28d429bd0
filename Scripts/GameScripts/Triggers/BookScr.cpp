#include "Scripts/GameScripts/Triggers/BookScr.h"

#include "Scripts/GameScripts/Triggers/BookShelfScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

constexpr float kSlideFrom = -19.0f;   // the book moves while its world z is above this
constexpr float kArrived = -18.99f;    // and has arrived once below this
constexpr float kStepPerFrame = 0.01f; // tied to the frame, not to time: 0.6 units a second at 60
// How far the slide takes the book into the shelf standing where the floor starts it: from the
// prompt's place (shelf at z -18.8, book 0.105 in front) past kArrived in steps of kStepPerFrame.
constexpr float kSlideLength = 0.31f;

}  // namespace

void BookScr::Update() {
    if (Time::TimeScale() == 0) return;  // the slide is stepped by frame; a pause holds it
    if (transform->Position().z > kSlideFrom && !once)
        transform->SetPosition(transform->Position() + Vector3(0, 0, -kStepPerFrame));
    if (transform->Position().z < kArrived && !once) {
        once = true;
        StartRoutine(WaitTime());
    }
}

void BookScr::RestorePlaced() {
    if (once) return;
    once = true;
    transform->localPosition = transform->localPosition - Vector3(0, 0, kSlideLength);
    gameObject->SetActive(true);
}

Routine BookScr::WaitTime() {
    co_await WaitSeconds(2);
    bookShelf->Require<BookShelfScr>().open = true;
}

const ComponentType<BookScr> bookScrType{"BookScr", {Field("bookShelf", &BookScr::bookShelf)}};

}  // namespace dh
