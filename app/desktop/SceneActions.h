#pragma once
#include <string_view>

#include "engine/math/Vector2.h"

namespace dh {

class Button;
class Engine;
class GameObject;
class Scene;

// What the keys and a controller's buttons do in a scene, found the way a player finds them: by
// what is on screen. The front-end knows the game's components only by their registered names, so
// buttons are told apart by their wiring and the conventional names of the scenes' UI.
namespace SceneActions {

// The shown, pressable button whose wiring calls `type.operation`; the top one (last in scene
// order) when several are shown.
Button* WiredButton(const Scene& scene, std::string_view type, std::string_view operation);
// The proximity prompt on screen: a shown button of the scene's "Buttons" group that is not the
// flashlight toggle. A prompt shows only while the player stands in its volume, so with exactly
// one shown it is the one the player means; with none or several, nullptr.
Button* ShownPrompt(const Scene& scene);
// The close control of the top open panel (a shown "CloseButton"), or the back button of the
// menu's settings, confirmation or difficulty panel.
Button* PanelClose(const Scene& scene);
// The look area (the object with the rig's "TouchField") and a point on it that no control
// covers, so a press there lands on the look area itself; false when there is none on screen.
bool LookPoint(const Scene& scene, Vector2 screen, Vector2& point);

// Escape: closes an open panel first; then resumes from the pause panel; else pauses.
void Back(Engine& engine);
// A controller's Start: pauses, or resumes when paused.
void TogglePause(Engine& engine);
// E, or the controller's south button.
bool PressPrompt(Engine& engine);
// The controller's east button: the open panel, or the pause panel, closes.
bool ClosePanel(Engine& engine);
// F: the flashlight toggle, when it is on screen.
bool ToggleFlashlight(Engine& engine);

}  // namespace SceneActions

}  // namespace dh
