/*
 * Shows the hints until they are dismissed, by the player or by a timer, and records that in the
 * preferences. Start decides whether they appear at all; while showing_ is set, Update ties them
 * to the running clock, and both ways out end in Dismiss.
 */
#include "Scripts/GameScripts/UI/FirstStartHintsScr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void FirstStartHintsScr::Start() {
    if (Options::IsOn(PlayerOptions::kHintsShown)) {
        hints->SetActive(false);
        return;
    }
    hints->SetActive(true);
    showing_ = true;
    StartRoutine(HideLater());
}

// The hints stand over the play, not over the pause panel.
void FirstStartHintsScr::Update() {
    if (showing_) hints->SetActive(Time::TimeScale() > 0);
}

// Clearing showing_ keeps Update from raising the hints again. After an early tap the timer still
// runs out and calls this a second time; the preference is set by then, so nothing is saved twice.
void FirstStartHintsScr::Dismiss() {
    showing_ = false;
    hints->SetActive(false);
    if (Options::IsOn(PlayerOptions::kHintsShown)) return;
    Options::Set(PlayerOptions::kHintsShown, 1);
    Options::Save();
}

Routine FirstStartHintsScr::HideLater() {
    co_await WaitSeconds(showSeconds);
    Dismiss();
}

const ComponentType<FirstStartHintsScr> firstStartHintsScrType{
    "FirstStartHintsScr",
    {Field("hints", &FirstStartHintsScr::hints), Field("showSeconds", &FirstStartHintsScr::showSeconds)},
    {Operation("Dismiss", &FirstStartHintsScr::Dismiss)}};

}  // namespace dh
