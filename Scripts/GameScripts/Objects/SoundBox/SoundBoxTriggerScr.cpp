#include "Scripts/GameScripts/Objects/SoundBox/SoundBoxTriggerScr.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void SoundBoxTriggerScr::Update() { once = aud->isPlaying(); }

void SoundBoxTriggerScr::OnTriggerStay(Collider& other) {
    if (prompt::ByName(other)) musicBoxButton->SetActive(true);
}

void SoundBoxTriggerScr::OnTriggerExit(Collider& other) {
    if (prompt::ByName(other)) musicBoxButton->SetActive(false);
}

// The latch is refreshed once a frame, so the press reads whether the tune was playing at this
// frame's update.
void SoundBoxTriggerScr::MusicOn() {
    if (!once) aud->Play();
}

const ComponentType<SoundBoxTriggerScr> soundBoxTriggerScrType{
    "SoundBoxTriggerScr",
    {Field("musicBoxButton", &SoundBoxTriggerScr::musicBoxButton), Field("aud", &SoundBoxTriggerScr::aud)},
    {Operation("MusicOn", &SoundBoxTriggerScr::MusicOn)}};

}  // namespace dh
