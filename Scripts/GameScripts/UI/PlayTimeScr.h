#pragma once
#include <string>

#include "engine/core/Component.h"

namespace dh {

// The time spent in the house, for the ending. The save files' bytes are fixed, so the count lives
// in the preferences: every floor adds the game time it runs (a pause adds nothing), a scene change
// writes it out, and choosing a difficulty starts it again from zero.
class PlayTimeScr : public Component {
public:
    static constexpr const char* kKey = "timePlayed";

    bool counting = true;  // the menu holds one only to reset the count

    void Update() override;
    void OnDestroy() override;

    // Wired before the menu's difficulty operations: a new game starts a new count.
    void ResetTime();

    static float Seconds();
};

// "42 min 07 s", or "1 h 04 min" from an hour on.
std::string FormatPlayTime(float seconds);

}  // namespace dh
