#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace dh {

// Captions for a player who cannot hear the game: while a clip that carries a caption plays, its
// text stands at the bottom of the screen with the side it comes from; once it ends it fades.
// What a sound says is the clip's own data, so a new sound needs no code here. Shown only while
// the player has captions on.
class CaptionsScr : public Component {
public:
    // The lines, bottom first; the newest caption takes the bottom line.
    std::vector<Ref<Text>> lines;
    float fadeSeconds = 1.5f;  // real time, so a caption fades the same at any time scale
    // Sideways from the listener beyond this many metres, a caption shows its side.
    float sideDistance = 0.75f;

    void Update() override;

    enum class Side { None, Left, Right };
    struct Heard {
        std::string text;
        Side side = Side::None;
        double lastHeard = 0;  // real time the clip was last heard playing
        bool playing = false;
    };
    const std::vector<Heard>& Showing() const { return heard_; }
    static std::string Line(const Heard& heard);

private:
    void Listen(double now);

    std::vector<Heard> heard_;  // newest first
};

}  // namespace dh
