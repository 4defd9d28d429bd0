/*
 * Pausing stops global time and sound and swaps the play controls for the resume and exit buttons;
 * resuming undoes each of these. The paused flag, set at the end of both, steers ChangeState and
 * keeps a lost focus from pausing twice.
 */
#include "Scripts/GameScripts/Menu/PauseScr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void PauseScr::Pause() {
    // No earlier value is kept: Resume sets time scale and volume to 1, whatever they were before
    // the pause.
    Time::SetTimeScale(0);
    AudioListener::SetVolume(0);
    pauseButt->SetActive(false);
    resumeButt->SetActive(true);
    exitButton->SetActive(true);
    controlls->SetActive(false);
    info->SetActive(false);
    objects->SetActive(false);
    buttons->SetActive(false);
    paused = true;
}

void PauseScr::Resume() {
    Time::SetTimeScale(1);
    Log::Write(gameObject->name);
    pauseButt->SetActive(true);
    controlls->SetActive(true);
    resumeButt->SetActive(false);
    exitButton->SetActive(false);
    info->SetActive(true);
    objects->SetActive(true);
    buttons->SetActive(true);
    AudioListener::SetVolume(1);
    paused = false;
}

void PauseScr::ChangeState() {
    if (paused) Resume();
    else Pause();
}

void PauseScr::Exit() {
    // Restored before the load, since the menu has no Resume to do it.
    AudioListener::SetVolume(1);
    Time::SetTimeScale(1);
    Scenes::Load(0);
}

const ComponentType<PauseScr> pauseScrType{
    "PauseScr",
    {Field("pauseButt", &PauseScr::pauseButt), Field("resumeButt", &PauseScr::resumeButt),
     Field("exitButton", &PauseScr::exitButton), Field("controlls", &PauseScr::controlls),
     Field("buttons", &PauseScr::buttons), Field("info", &PauseScr::info), Field("objects", &PauseScr::objects)},
    {Operation("Pause", &PauseScr::Pause), Operation("Resume", &PauseScr::Resume),
     Operation("ChangeState", &PauseScr::ChangeState), Operation("Exit", &PauseScr::Exit)}};

}  // namespace dh
