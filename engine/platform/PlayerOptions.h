#pragma once
#include <span>

namespace dh {

class Preferences;

// One of the player's settings as the preferences store keeps it: a float under its key, clamped
// to its range when read, so a hand-edited or stale file can never set a value the game does not
// offer. A toggle is 0 (off) or 1 (on).
struct PlayerOption {
    const char* key;
    float defaultValue;
    float minValue;
    float maxValue;
    bool toggle = false;
};

namespace PlayerOptions {

// The whole output: 1 is the mix as designed; the pause's silence is on top of it.
inline constexpr PlayerOption kMasterVolume{"masterVolume", 1.0f, 0.0f, 1.0f};
// The picture of play raised to 1/gamma in the final pass: above 1 lifts the darks.
inline constexpr PlayerOption kGamma{"displayGamma", 1.0f, 0.5f, 2.0f};
// A multiplier on the look components' own speeds: 1 turns exactly as they always did.
inline constexpr PlayerOption kLookSensitivity{"lookSensitivity", 1.0f, 0.25f, 4.0f};
inline constexpr PlayerOption kInvertLook{"invertLook", 0.0f, 0.0f, 1.0f, true};
inline constexpr PlayerOption kCaptions{"captions", 0.0f, 0.0f, 1.0f, true};
// Not on the panel: the first floor's hints have been seen.
inline constexpr PlayerOption kHintsShown{"firstStartHintsShown", 0.0f, 0.0f, 1.0f, true};

// The settings the panel offers and "reset to defaults" restores.
std::span<const PlayerOption* const> PanelOptions();

float Get(const Preferences& prefs, const PlayerOption& option);
bool IsOn(const Preferences& prefs, const PlayerOption& option);
// Stores the value clamped to the option's range (a toggle rounded to 0 or 1). It is in force at
// once; the caller saves the file when the change comes to rest (a slider is dragged through many
// values, and each save is a write to the device).
void Set(Preferences& prefs, const PlayerOption& option, float value);
// Every panel option back to its default, saved.
void ResetPanel(Preferences& prefs);

}  // namespace PlayerOptions

}  // namespace dh
