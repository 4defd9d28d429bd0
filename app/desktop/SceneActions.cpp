/*
 * Turns key and pad commands into presses of the scene's own UI buttons. Each search walks the
 * scene's objects afresh and keeps nothing between calls; what it finds goes to Press, and a null
 * result lets the command fall through to its next choice. Back and TogglePause end in
 * RequestPause when nothing else took the command. A time scale of zero is the test for being
 * paused, and every command checks for a loaded scene before it touches one.
 */
#include "app/desktop/SceneActions.h"

#include "app/desktop/GamePause.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerDispatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"

namespace dh::SceneActions {

namespace {

// `button` is meaningful only on true: an early false leaves it as it was, and a later one can
// leave a disabled button in it.
bool Pressable(const GameObject& o, Button*& button) {
    if (o.IsDestroyed() || !o.activeInHierarchy()) return false;
    button = o.GetComponent<Button>();
    return button && button->enabled && button->interactable;
}

// Both names must match on the same call. A call whose target no longer resolves, or that has no
// operation, is passed over.
bool Calls(const Button& button, std::string_view type, std::string_view operation) {
    for (const ButtonCall& call : button.onClick) {
        const Component* target = call.target.TryGet();
        if (target && call.operation && target->Type()->name == type && call.operation->name == operation)
            return true;
    }
    return false;
}

bool HasComponentNamed(const GameObject& o, std::string_view type) {
    for (const auto& c : o.Components())
        if (c->Type() && c->Type()->name == type) return true;
    return false;
}

// Null means a search found nothing; the false lets the caller try its next choice.
bool Press(Button* button) {
    if (!button) return false;
    button->Press();
    return true;
}

bool Paused(const Engine& engine) { return engine.time.timeScale == 0; }

}  // namespace

Button* WiredButton(const Scene& scene, std::string_view type, std::string_view operation) {
    Button* found = nullptr;
    for (const auto& o : scene.Objects()) {
        Button* b = nullptr;
        if (Pressable(*o, b) && Calls(*b, type, operation)) found = b;
    }
    return found;
}

Button* ShownPrompt(const Scene& scene) {
    Button* prompt = nullptr;
    int shown = 0;
    for (const auto& o : scene.Objects()) {
        GameObject* group = o->Parent();
        Button* b = nullptr;
        if (!group || group->name != "Buttons" || !Pressable(*o, b)) continue;
        // Skipped before the count, so the toggle and one prompt shown together still count as
        // one.
        if (Calls(*b, "FlashlightScr", "FlashLightChangeState")) continue;
        prompt = b;
        ++shown;
    }
    return shown == 1 ? prompt : nullptr;
}

Button* PanelClose(const Scene& scene) {
    Button* found = nullptr;
    for (const auto& o : scene.Objects()) {
        Button* b = nullptr;
        if (!Pressable(*o, b)) continue;
        // The menu's panels go back with their own back buttons.
        if (o->name == "CloseButton" || Calls(*b, "MenuScr", "AcceptSetings") || Calls(*b, "MenuScr", "NewGameDecine") ||
            Calls(*b, "MenuScr", "newGameDec"))
            found = b;
    }
    return found;
}

bool LookPoint(const Scene& scene, Vector2 screen, Vector2& point) {
    for (const auto& o : scene.Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy() || !HasComponentNamed(*o, "TouchField")) continue;
        const UIRect* rect = o->GetComponent<UIRect>();
        if (!rect) continue;
        UIRect::ScreenRect r = rect->OnScreen(screen);
        // The middle first, then a grid across the area, for a spot no prompt or button covers.
        for (int step = 0; step < 25; ++step) {
            // Steps 1 to 24 go along rows of five at 0.1, 0.3, 0.5, 0.7 and 0.9 of the size: step
            // 8 has 7 % 5 = 2 and 7 / 5 = 1, which gives (0.5, 0.3).
            float fx = step == 0 ? 0.5f : 0.1f + 0.2f * ((step - 1) % 5);
            float fy = step == 0 ? 0.5f : 0.1f + 0.2f * ((step - 1) / 5);
            Vector2 p{r.min.x + fx * r.Size().x, r.min.y + fy * r.Size().y};
            // The hit must be the look area itself, not something drawn over it. `point` is
            // written only on success.
            if (PointerDispatcher::HitTest(scene, p, screen) == o.get()) {
                point = p;
                return true;
            }
        }
    }
    return false;
}

void Back(Engine& engine) {
    if (!engine.HasScene()) return;
    const Scene& scene = engine.CurrentScene();
    if (Press(PanelClose(scene))) return;
    // When paused with no Resume button to press, control goes on to RequestPause.
    if (Paused(engine) && Press(WiredButton(scene, "PauseScr", "Resume"))) return;
    RequestPause(engine);
}

void TogglePause(Engine& engine) {
    if (!engine.HasScene()) return;
    if (Paused(engine) && Press(WiredButton(engine.CurrentScene(), "PauseScr", "Resume"))) return;
    RequestPause(engine);
}

bool PressPrompt(Engine& engine) {
    // Time stands still behind the pause panel; nothing in the world is pressed through it.
    if (!engine.HasScene() || Paused(engine)) return false;
    return Press(ShownPrompt(engine.CurrentScene()));
}

bool ClosePanel(Engine& engine) {
    if (!engine.HasScene()) return false;
    const Scene& scene = engine.CurrentScene();
    if (Press(PanelClose(scene))) return true;
    return Paused(engine) && Press(WiredButton(scene, "PauseScr", "Resume"));
}

bool ToggleFlashlight(Engine& engine) {
    if (!engine.HasScene() || Paused(engine)) return false;
    return Press(WiredButton(engine.CurrentScene(), "FlashlightScr", "FlashLightChangeState"));
}

}  // namespace dh::SceneActions
