#pragma once

namespace dh {

class Engine;

// The pause as the desktop reaches it: Escape and losing the window's focus (as a phone app that
// goes to the background) send the engine's application pause, which the game's pause panel
// answers; a scene without one simply has no pause. True when the game is now paused; false when
// there was nothing to pause, or the game was paused already.
bool RequestPause(Engine& engine);

}  // namespace dh
