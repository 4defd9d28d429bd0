/*
 * Turns the window's events into the input the game reads, and into requests that the caller
 * carries out. A press is offered to an advertisement first, then to a slider, then to the game,
 * and the bridge remembers who took it so that its moves and release go the same way. Keys and pad
 * axes are kept as state; once the frame's events are read, they become the walk axes, a made-up
 * finger on the on-screen joystick and a mouse drag on the look area. Feed belongs before the
 * engine's frame, once for each.
 */
#include "app/desktop/InputBridge.h"

#include <algorithm>

#include "app/desktop/SceneActions.h"
#include "app/render/UiLayout.h"
#include "engine/ads/AdSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/Widgets.h"

namespace dh {

namespace {

bool Pressed(const std::set<Key>& held, Key a, Key b) { return held.contains(a) || held.contains(b); }

// A stick's position with its rest zone cut out and the rest rescaled, so that just past the
// zone is a slow creep and full over is 1.
Vector2 Stick(float x, float y) {
    Vector2 v{x, y};
    float m = v.Magnitude();
    if (m <= InputBridge::kStickDeadZone) return {0, 0};
    // Were the zone 0.2, a stick at 0.6 would give (0.6 - 0.2) / 0.8 = 0.5. The cap is for
    // corners, where the length of x and y together can exceed 1.
    float scaled = std::min(1.0f, (m - InputBridge::kStickDeadZone) / (1 - InputBridge::kStickDeadZone));
    return v * (scaled / m);
}

}  // namespace

Vector2 InputBridge::KeyDirection() const {
    Vector2 d{0, 0};
    if (Pressed(held_, Key::Left, Key::A)) d.x -= 1;
    if (Pressed(held_, Key::Right, Key::D)) d.x += 1;
    if (Pressed(held_, Key::Down, Key::S)) d.y -= 1;
    if (Pressed(held_, Key::Up, Key::W)) d.y += 1;
    // Opposite keys cancel out, and an arrow with its letter twin counts once. Two keys at right
    // angles give (1, 1), which is shortened to about (0.71, 0.71) so that a diagonal is no
    // faster.
    return d.SqrMagnitude() > 1 ? d.Normalized() : d;
}

std::optional<AdLayout> InputBridge::Ads(Vector2 screen) const {
    AdSystem* system = engine_.System<AdSystem>();
    if (!system || !system->HasService()) return std::nullopt;
    return AdLayout::Of(system->Service(), screen);
}

// Remembers what lay under the press without acting on it; the tap is decided in ReleaseAd. True
// means the press is used up and must not reach a slider or the game.
bool InputBridge::PressAd(const std::optional<AdLayout>& ads, int pointer, Vector2 point) {
    if (!ads || !ads->Takes(point)) return false;
    adPointers_[pointer] = ads->At(point);
    return true;
}

bool InputBridge::ReleaseAd(int pointer, Vector2 point, Vector2 screen) {
    auto it = adPointers_.find(pointer);
    if (it == adPointers_.end()) return false;
    // Copied out because the erase below ends the iterator's life.
    AdLayout::Target pressed = it->second;
    adPointers_.erase(it);
    // The layout is worked out afresh, since the advertisement may have changed or gone since the
    // press. A tap counts only if the release lies on the target that was pressed; a pointer that
    // slid off does nothing, yet its release is still kept from the game.
    std::optional<AdLayout> ads = Ads(screen);
    if (ads && ads->At(point) == pressed) TapAd(engine_.System<AdSystem>()->Service(), pressed);
    return true;
}

// Ends the game's hold on fingers, mouse and slider as if the player had let go, each finger at
// its last known point. With gameFingers_ empty, later moves and releases of those fingers are
// ignored. The zero direction makes KeyboardStick lift its finger and return before it needs the
// screen's size.
void InputBridge::LetGoOfTheGame() {
    for (const auto& [id, at] : gameFingers_) InputFeed::FingerUp(id, at);
    gameFingers_.clear();
    if (gameMouse_) InputFeed::SetMouseButton(0, false);
    gameMouse_ = false;
    slider_ = nullptr;
    KeyboardStick(Vector2::Zero(), Vector2::Zero());
}

Vector2 InputBridge::WalkDirection() const {
    Vector2 d = KeyDirection() + Stick(pad_[0], pad_[1]);
    // Keys and stick pushed the same way add up to a length of 2, which is brought back to 1; a
    // lone, gently tilted stick keeps its slower pace.
    return d.SqrMagnitude() > 1 ? d.Normalized() : d;
}

InputBridge::Requests InputBridge::Feed(const std::vector<PlatformEvent>& events, Vector2 screen, float frameTime) {
    Requests r;
    InputFeed::SetScreenSize(screen);
    std::optional<AdLayout> ads = Ads(screen);
    const bool fullScreen = ads && ads->fullScreen;
    // Done once, on the frame in which the full-screen advertisement first shows.
    if (fullScreen && !fullScreenAd_) LetGoOfTheGame();
    fullScreenAd_ = fullScreen;
    for (const PlatformEvent& e : events) {
        switch (e.kind) {
            case PlatformEvent::Kind::Quit: r.quit = true; break;
            case PlatformEvent::Kind::FocusLost:
                r.pause = true;
                // The release of a key may go to another window once the focus is gone; a key left
                // in the set would keep the player walking.
                held_.clear();
                break;
            case PlatformEvent::Kind::FocusGained: break;
            case PlatformEvent::Kind::Resized: r.resized = true; break;
            case PlatformEvent::Kind::FingerDown:
                // The order matters: an advertisement lies over the scene, so it has the first
                // claim. A press taken by either is never entered in gameFingers_.
                if (PressAd(ads, e.id, e.point) || PressSlider(e.point, screen, e.id)) break;
                InputFeed::FingerDown(e.id, e.point);
                gameFingers_[e.id] = e.point;
                break;
            case PlatformEvent::Kind::FingerMove:
                // A finger that went down on an advertisement belongs to it until it is lifted,
                // wherever it moves.
                if (adPointers_.contains(e.id)) break;
                if (slider_.TryGet() && sliderPointer_ == e.id) {
                    DragSlider(e.point, screen, e.id);
                } else if (auto held = gameFingers_.find(e.id); held != gameFingers_.end()) {
                    // A finger the game let go of when an advertisement came up stays away.
                    InputFeed::FingerMove(e.id, e.point);
                    held->second = e.point;
                }
                break;
            case PlatformEvent::Kind::FingerUp:
                if (ReleaseAd(e.id, e.point, screen)) break;
                if (slider_.TryGet() && sliderPointer_ == e.id) {
                    slider_ = nullptr;
                } else if (gameFingers_.erase(e.id)) {
                    // The erase succeeds only for a finger that the game saw go down and still
                    // holds, so the game gets no release without a press.
                    InputFeed::FingerUp(e.id, e.point);
                }
                break;
            case PlatformEvent::Kind::MouseMove:
                // The real mouse takes the pointer back from the right stick.
                if (padLooking_) EndPadLook();
                InputFeed::SetMouse(e.point);
                if (slider_.TryGet() && sliderPointer_ == -1) DragSlider(e.point, screen, -1);
                break;
            case PlatformEvent::Kind::MouseButton:
                // The stick's own press is let go first; otherwise a real press would find button
                // 0 already down.
                if (padLooking_) EndPadLook();
                // Noted before an advertisement or a slider can take the press, so that PadLook
                // keeps waiting in those cases too.
                if (e.id == 0) mouseHeld_ = e.down;
                InputFeed::SetMouse(e.point);
                if (e.id == 0 && e.down && (PressAd(ads, -1, e.point) || PressSlider(e.point, screen, -1))) break;
                if (e.id == 0 && !e.down && ReleaseAd(-1, e.point, screen)) break;
                if (e.id == 0 && !e.down && slider_.TryGet() && sliderPointer_ == -1) {
                    slider_ = nullptr;
                    break;
                }
                // Only presses stop here; a release still passes, so that no button stays down in
                // the game.
                if (fullScreen && e.down) break;  // under the advertisement
                if (e.id == 0) gameMouse_ = e.down;
                InputFeed::SetMouseButton(e.id, e.down);
                break;
            case PlatformEvent::Kind::KeyDown:
                // A held key repeats, and F would then flick the light on and off. Such repeats
                // fall through to held_, which does no harm, as KeyDirection looks only for the
                // arrows and WASD.
                if (e.key == Key::Escape && !e.repeat) r.back = true;
                else if (e.key == Key::E && !e.repeat) r.prompt = true;
                else if (e.key == Key::F && !e.repeat) r.flashlight = true;
                else if (e.key == Key::F11 && !e.repeat) r.toggleFullscreen = true;
                else if (e.key == Key::F12 && !e.repeat) r.screenshot = true;
                else if (e.key != Key::Other) held_.insert(e.key);
                break;
            case PlatformEvent::Kind::KeyUp: held_.erase(e.key); break;
            case PlatformEvent::Kind::PadAxis:
                // Axes 0 and 1 walk, 2 and 3 look; an id outside the array is dropped.
                if (e.id >= 0 && e.id < 4) pad_[e.id] = e.value;
                break;
            case PlatformEvent::Kind::PadButton:
                if (!e.down) break;
                if (e.id == static_cast<int>(PadButton::South)) r.prompt = true;
                else if (e.id == static_cast<int>(PadButton::East)) r.closePanel = true;
                else if (e.id == static_cast<int>(PadButton::Start)) r.togglePause = true;
                break;
            case PlatformEvent::Kind::PadRemoved:
                // A pad that is gone reports no return to the centre, so its last tilt would go on
                // walking or looking.
                for (float& axis : pad_) axis = 0;
                break;
        }
    }
    // Keys and the pad held under a full-screen advertisement walk and look nobody.
    Vector2 walk = fullScreen ? Vector2::Zero() : WalkDirection();
    InputFeed::SetAxis("Horizontal", walk.x);
    InputFeed::SetAxis("Vertical", walk.y);
    // Walking goes out twice, as axes and as a finger on the on-screen joystick. A zero walk lifts
    // that finger.
    KeyboardStick(walk, screen);
    if (fullScreen) {
        if (padLooking_) EndPadLook();
    } else {
        PadLook(frameTime, screen);
    }
    return r;
}

void InputBridge::PadLook(float frameTime, Vector2 screen) {
    Vector2 stick = Stick(pad_[2], pad_[3]);
    // A finger or the mouse already looking wins; the stick waits until it lets go.
    if (stick == Vector2::Zero() || mouseHeld_ || !engine_.HasScene()) {
        if (padLooking_) EndPadLook();
        return;
    }
    if (!padLooking_) {
        // The stick presses the pointer on the look area where nothing covers it, then drags it:
        // the same path a mouse drag takes, so the look's own rule and the sensitivity apply.
        if (!SceneActions::LookPoint(engine_.CurrentScene(), screen, padPointer_)) return;
        InputFeed::SetMouse(padPointer_);
        InputFeed::SetMouseButton(0, true);
        padLooking_ = true;
        // The press gets a frame of its own at the found point; dragging starts with the next one.
        return;
    }
    // Scaled by the frame's time, so the speed does not depend on the frame rate: a half tilt over
    // 0.02 s moves the pointer by 1% of the constant.
    padPointer_ += stick * (kPadLookPixelsPerSecond * frameTime);
    InputFeed::SetMouse(padPointer_);
}

void InputBridge::EndPadLook() {
    InputFeed::SetMouseButton(0, false);
    padLooking_ = false;
}

void InputBridge::KeyboardStick(Vector2 direction, Vector2 screen) {
    // Most frames no key is held and the keys hold no stick: nothing to look for in the scene.
    if (!stickDown_ && direction == Vector2::Zero()) return;
    OnScreenJoystick* stick = engine_.HasScene() ? engine_.CurrentScene().FindFirst<OnScreenJoystick>() : nullptr;
    const UIRect* background = stick ? stick->GetComponent<UIRect>() : nullptr;
    GameObject* held = stickObject_.TryGet();
    // The joystick can change under the finger, as when a new scene opens. The finger is then
    // lifted from the old one and, if a direction is still held, pressed on the new one in the
    // same call.
    bool sameStick = stick && held == stick->gameObject;
    if (stickDown_ && (direction == Vector2::Zero() || !sameStick)) {
        InputFeed::FingerUp(kKeyboardFinger, stickAt_);
        stickDown_ = false;
        stickObject_ = nullptr;
    }
    if (direction == Vector2::Zero() || !stick || !background) return;
    if (!stickDown_) {
        // A real finger or the mouse on the stick wins; the keys wait until it lets go.
        const InputSystem* input = engine_.System<InputSystem>();
        if (input) {
            // The mouse is pointer -1, and real fingers are looked for under 0 to 31.
            for (int pointer = -1; pointer < 32; ++pointer)
                if (input->Pointers().CaptureOf(pointer) == stick->gameObject) return;
        }
    }
    UIRect::ScreenRect rect = background->OnScreen(screen);
    Vector2 half = rect.Size() * 0.5f;
    // Full tilt reaches the edge of the rectangle: with one 200 wide centred at (150, 150), the
    // direction (1, 0) puts the finger at (250, 150).
    Vector2 target = rect.Center() + Vector2(direction.x * half.x, direction.y * half.y);
    if (!stickDown_) {
        // Pressing at the centre and then moving makes the first frame a drag by the wanted
        // direction, as a thumb would do it.
        InputFeed::FingerDown(kKeyboardFinger, rect.Center());
        stickDown_ = true;
        stickObject_ = stick->gameObject;
        // A new press starts at the centre, wherever the last one was let go.
        stickAt_ = rect.Center();
    }
    if (target != stickAt_) InputFeed::FingerMove(kKeyboardFinger, target);
    stickAt_ = target;
}

bool InputBridge::PressSlider(Vector2 point, Vector2 screen, int pointer) {
    if (!engine_.HasScene()) return false;
    const Scene& scene = engine_.CurrentScene();
    // Only where no pointer-handling element lies over the slider (later in scene order): a
    // panel's blocker under its own sliders stops the sliders of what lies beneath it.
    Slider* found = nullptr;
    bool covered = false;
    for (auto& o : scene.Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        const UIRect* rect = o->GetComponent<UIRect>();
        if (!rect || !rect->OnScreen(screen).Contains(point)) continue;
        Slider* s = o->GetComponent<Slider>();
        if (s && s->enabled) {
            // A slider later in scene order replaces the earlier one and clears its cover. With a
            // panel's blocker followed by the panel's own slider, that slider is found; with a
            // slider followed by a blocker, the press is refused here and goes on to the game.
            found = s;
            covered = false;
        } else if (PointerDispatcher::IsHandler(*o)) {
            covered = true;
        }
    }
    if (!found || covered) return false;
    slider_ = found;
    sliderPointer_ = pointer;
    // The slider jumps to the pressed point at once, without waiting for a move.
    DragSlider(point, screen, pointer);
    return true;
}

void InputBridge::DragSlider(Vector2 point, Vector2 screen, int) {
    Slider* s = slider_.TryGet();
    // A slider destroyed or hidden in the middle of a drag ends the drag.
    if (!s || !s->gameObject->activeInHierarchy()) {
        slider_ = nullptr;
        return;
    }
    // PressSlider picks only sliders with a UIRect, and this line counts on that.
    UIRect::ScreenRect rect = s->GetComponent<UIRect>()->OnScreen(screen);
    float width = rect.Size().x;
    // On a slider from x = 100 to 500, a point at 200 gives 0.25, which is 1.25 in a range of 0 to
    // 5. Points past an end stay at that end, and a rectangle without width gives the minimum.
    float t = width > 0 ? std::clamp((point.x - rect.min.x) / width, 0.0f, 1.0f) : 0.0f;
    s->SetValue(s->minValue + t * (s->maxValue - s->minValue));
}

void InputBridge::Release() {
    if (stickDown_) InputFeed::FingerUp(kKeyboardFinger, stickAt_);
    stickDown_ = false;
    stickObject_ = nullptr;
    slider_ = nullptr;
    held_.clear();
    if (padLooking_) EndPadLook();
    mouseHeld_ = false;
    // Feed would set the axes again only on its next call; zeroing them here also covers closing
    // the game, when no further call comes.
    InputFeed::SetAxis("Horizontal", 0);
    InputFeed::SetAxis("Vertical", 0);
}

}  // namespace dh
