#include "Scripts/GameScripts/Triggers/BookShelfScr.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

constexpr float kForwardEnd = -18.3f;  // world z the forward slide passes
constexpr float kSideEnd = 12.32f;     // world x where the sideways slide stops
constexpr float kForwardSpeed = 0.4f;  // units per second
constexpr float kSideSpeed = 0.7f;     // units per second

}  // namespace

void BookShelfScr::Start() {
    aud = GetComponent<AudioSource>();
    aud.SetFieldName("aud");
}

void BookShelfScr::Update() {
    if (!open) return;
    const float dt = Time::DeltaTime();
    if (transform->Position().z < kForwardEnd) {
        transform->SetPosition(transform->Position() + Vector3(0, 0, kForwardSpeed * dt));
        if (!once) {
            once = true;
            aud->Play();
        }
    }
    // The sideways slide also takes a shelf that came to rest exactly on the forward line, which
    // would otherwise stand there for good. A shelf restored past both lines stays where it is.
    Vector3 p = transform->Position();
    if (p.z >= kForwardEnd && p.x > kSideEnd) {
        transform->SetPosition(p + Vector3(-kSideSpeed * dt, 0, 0));
        if (!once2) {
            once2 = true;
            aud->Play();
        }
    }
}

// The prompt only comes up on an entry made with the book in hand, so a book picked up inside the
// volume shows it after the player has stepped out and back in.
void BookShelfScr::OnTriggerEnter(Collider& other) {
    if (prompt::ByName(other) && haveBook) bookButton->SetActive(true);
}

void BookShelfScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other) && haveBook) bookButton->SetActive(false);
}

const ComponentType<BookShelfScr> bookShelfScrType{
    "BookShelfScr",
    {Field("bookButton", &BookShelfScr::bookButton), Field("open", &BookShelfScr::open),
     Field("haveBook", &BookShelfScr::haveBook)},
    {Operation("GetBook", &BookShelfScr::GetBook)}};

}  // namespace dh
