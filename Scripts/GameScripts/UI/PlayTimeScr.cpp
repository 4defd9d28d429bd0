/*
 * Keeps a running count of seconds in the preferences under one key, with no copy in the
 * component, so every instance and the static Seconds share it. Updates change the stored value
 * and OnDestroy or ResetTime saves it.
 */
#include "Scripts/GameScripts/UI/PlayTimeScr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
Preferences& Store() { return Engine::Current().Prefs(); }
}  // namespace

float PlayTimeScr::Seconds() { return Store().GetFloat(kKey, 0); }

void PlayTimeScr::Update() {
    if (counting) Store().SetFloat(kKey, Seconds() + Time::DeltaTime());
}

// Leaving a floor (stairs, restart, the exit) destroys it: the count reaches the disk then, not
// every frame.
void PlayTimeScr::OnDestroy() {
    // The component may be destroyed when no engine is current, and Store needs one.
    if (Engine::HasCurrent()) Store().Save();
}

void PlayTimeScr::ResetTime() {
    Store().SetFloat(kKey, 0);
    Store().Save();
}

std::string FormatPlayTime(float seconds) {
    // Rounding comes before the split so that no part can read 60: 59.6 gives "1 min 00 s" and
    // 3599.5 gives "1 h 00 min".
    const long total = std::lround(std::max(0.0f, seconds));
    char text[48];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld h %02ld min", total / 3600, total % 3600 / 60);
    else
        std::snprintf(text, sizeof text, "%ld min %02ld s", total / 60, total % 60);
    return text;
}

const ComponentType<PlayTimeScr> playTimeScrType{"PlayTimeScr",
                                                 {Field("counting", &PlayTimeScr::counting)},
                                                 {Operation("ResetTime", &PlayTimeScr::ResetTime)}};

}  // namespace dh
