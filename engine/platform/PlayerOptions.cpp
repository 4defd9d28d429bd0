/*
 * Reads and writes player settings held in Preferences. Stored numbers pass through Fit on the way
 * in and out, so a hand-edited value still lands within its option's range. Resetting deletes
 * keys, which makes Get fall back to defaults.
 */
#include "engine/platform/PlayerOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/platform/Preferences.h"

namespace dh::PlayerOptions {

namespace {

constexpr std::array<const PlayerOption*, 5> kPanel{&kMasterVolume, &kGamma, &kLookSensitivity, &kInvertLook,
                                                    &kCaptions};

float Fit(const PlayerOption& option, float value) {
    // Infinity also gives the default, not the nearest limit; clamp would let NaN through.
    if (!std::isfinite(value)) return option.defaultValue;
    value = std::clamp(value, option.minValue, option.maxValue);
    return option.toggle ? (value >= 0.5f ? 1.0f : 0.0f) : value;
}

}  // namespace

std::span<const PlayerOption* const> PanelOptions() { return kPanel; }

float Get(const Preferences& prefs, const PlayerOption& option) {
    // Stored as a float; an int written by hand counts too, and any other type gives the default.
    constexpr int kNoInt = std::numeric_limits<int>::min();
    // NaN means no float was found, so a stored NaN also moves on to the int lookup.
    float asFloat = prefs.GetFloat(option.key, std::numeric_limits<float>::quiet_NaN());
    if (!std::isnan(asFloat)) return Fit(option, asFloat);
    int asInt = prefs.GetInt(option.key, kNoInt);
    return asInt == kNoInt ? option.defaultValue : Fit(option, static_cast<float>(asInt));
}

bool IsOn(const Preferences& prefs, const PlayerOption& option) { return Get(prefs, option) >= 0.5f; }

void Set(Preferences& prefs, const PlayerOption& option, float value) {
    float fitted = Fit(option, value);
    // For 0.5 the fallback is 1.5, so a key without a readable float fails the match and is
    // rewritten.
    if (prefs.HasKey(option.key) && prefs.GetFloat(option.key, fitted + 1) == fitted) return;
    prefs.SetFloat(option.key, fitted);
}

void ResetPanel(Preferences& prefs) {
    for (const PlayerOption* option : kPanel) prefs.DeleteKey(option->key);
    prefs.Save();
}

}  // namespace dh::PlayerOptions
