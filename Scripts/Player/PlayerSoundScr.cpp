#include "Scripts/Player/PlayerSoundScr.h"

#include "Scripts/Player/HealthScr.h"
#include "Scripts/Player/ScareScr.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
constexpr double kScreamerDelaySeconds = 4;
constexpr float kFull = 100;
}  // namespace

void PlayerSoundScr::Update() {
    const float health = playersHealth->Require<HealthScr>().health;
    // The steps repeat in every frame the player stays dead, each frame queueing one more screamer;
    // the latches let only the first of them act. Nothing is undone if health climbs back.
    if (health <= 0) {
        headLight->SetActive(true);
        anim->SetBool("dead", true);
        controls->SetActive(false);
        buttons->SetActive(false);
        objects->SetActive(false);
        light->SetActive(false);
        info->SetActive(false);
        StartRoutine(Screamer());
    }
    anim->SetBool("damaged", health < kFull);
}

void PlayerSoundScr::Dead() {}

Routine PlayerSoundScr::Screamer() {
    co_await WaitSeconds(kScreamerDelaySeconds);
    if (!once) an->Play("DoctorScreamer");
    once = true;
    mouth->Require<ScareScr>().Scream();
}

const ComponentType<PlayerSoundScr> playerSoundScrType{
    "PlayerSoundScr",
    {Field("anim", &PlayerSoundScr::anim), Field("an", &PlayerSoundScr::an),
     Field("playersHealth", &PlayerSoundScr::playersHealth), Field("controls", &PlayerSoundScr::controls),
     Field("buttons", &PlayerSoundScr::buttons), Field("objects", &PlayerSoundScr::objects),
     Field("info", &PlayerSoundScr::info), Field("light", &PlayerSoundScr::light),
     Field("headLight", &PlayerSoundScr::headLight), Field("mouth", &PlayerSoundScr::mouth)},
    {Operation("Dead", &PlayerSoundScr::Dead)}};

}  // namespace dh
