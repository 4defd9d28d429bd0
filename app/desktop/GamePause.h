#pragma once

namespace dh {

class Engine;

// The pause as the desktop reaches it: Escape and losing the window's focus (as a phone app that
// goes to the background) call the pause operation of the scene's pause panel. The panel's type
// is looked up by name in the component registry at run time, so a scene or a build without
// one simply has no pause. False when there is nothing to pause, or the game is paused already.
bool RequestPause(Engine& engine);

}  // namespace dh
