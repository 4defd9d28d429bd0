/*
 * Plays two one-shot clips through a single audio source and ends the death sequence. Each clip
 * has its own latch, so repeated calls do nothing, and Start must have found the source and the
 * ads controller before either is used.
 */
#include "Scripts/Player/ScareScr.h"

#include "Scripts/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
constexpr double kRestartDelaySeconds = 3;
}  // namespace

void ScareScr::Start() {
    aud = &gameObject->Require<AudioSource>();
    aud.SetFieldName("aud");
    ads = FindFirst<AdsManager>();
    ads.SetFieldName("ads controller");
}

void ScareScr::Update() { aud->enabled = screamed; }

void ScareScr::Scream() {
    // PlayerSoundScr calls this again for each frame the player stays dead; without the latch the
    // clip would keep restarting and more reveals would be queued.
    if (onceScream) return;
    // Breath shares this source and leaves its loop setting alone, so looping is switched off
    // here.
    aud->loop = false;
    aud->clip = scream;
    aud->Play();
    onceScream = true;
    StartRoutine(RevealRestart());
}

void ScareScr::Breath() {
    if (onceBreath) return;
    // The looping setting is left as the scene has it.
    aud->clip = breath;
    aud->Play();
    onceBreath = true;
}

Routine ScareScr::RevealRestart() {
    co_await WaitSeconds(kRestartDelaySeconds);
    // A button someone else already showed keeps its state, and no second advertisement follows.
    if (restartButton->activeSelf()) co_return;
    restartButton->SetActive(true);
    ads->ShowInterstitial();
}

const ComponentType<ScareScr> scareScrType{
    "ScareScr",
    {Field("restartButton", &ScareScr::restartButton), Field("scream", &ScareScr::scream),
     Field("breath", &ScareScr::breath), Field("onceBreath", &ScareScr::onceBreath),
     Field("onceScream", &ScareScr::onceScream), Field("screamed", &ScareScr::screamed)},
    {Operation("Scream", &ScareScr::Scream), Operation("Breath", &ScareScr::Breath)}};

}  // namespace dh
