#include "app/console/HandsCommands.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

#include "app/console/CommandText.h"
#include "app/console/Console.h"
#include "engine/ads/AdLayout.h"
#include "engine/ads/AdSystem.h"
#include "engine/core/CharConv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/PointerDispatch.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIRect.h"

namespace dh {

namespace {

using commandtext::Trim;
using commandtext::Unquote;
using commandtext::Words;

// Fingers of their own, clear of the ones `touch`, `drag` and `joystick` use. The look finger has
// no fixed id: the look area follows the touch at the list position of its press's identifier, as
// a phone numbers its touches, so it is given the number of the place it takes.
constexpr int kStickFinger = 10;
constexpr int kTapFinger = 11;

// The look turns at most this far in one frame, and eases in over the last degrees so that the
// view's own smoothing does not carry it past the target.
constexpr float kMaxTurnPerFrame = 4;   // degrees
constexpr float kTurnGain = 0.12f;      // share of the remaining angle asked for each frame
constexpr float kLookSensitivity = 10;  // degrees per pixel and second, the look area's own
constexpr float kFacingTolerance = 3;   // degrees
// How often the walk asks the mesh for its path again: doors open and close on the way.
constexpr long kReplanFrames = 30;
// The navigation mesh is searched this far around the body and the target; a key on a shelf
// stands above the floor, a prompt's volume inside furniture.
const Vector3 kSearchExtents(1.5f, 2.5f, 1.5f);
// A body this far beside the mesh stands off it (in a squeeze gap); it plans from this far ahead.
constexpr float kOffMesh = 0.2f;
constexpr float kStepAhead = 0.8f;

float Number(std::string_view text, std::string_view what) {
    float value = 0;
    auto r = FromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
        throw CommandError(std::string(what) + " must be a number, got \"" + std::string(text) + "\"");
    return value;
}

std::string Fixed(float v) {
    if (std::fabs(v) < 0.005f) v = 0;
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << v;
    return s.str();
}

std::string Point(Vector3 p) { return "(" + Fixed(p.x) + ", " + Fixed(p.y) + ", " + Fixed(p.z) + ")"; }

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Compass heading of a direction, degrees: 0 along +z, 90 along +x (the way a positive turn about
// the up axis goes).
float Heading(Vector3 d) { return std::atan2(d.x, d.z) * Mathf::Rad2Deg; }
// How far a direction looks down, degrees.
float Dip(Vector3 d) {
    float m = d.Magnitude();
    return m > 0 ? std::asin(std::clamp(-d.y / m, -1.0f, 1.0f)) * Mathf::Rad2Deg : 0;
}

// The last word is a number when `count` is 1; what comes before is an object path, which may
// hold spaces.
std::pair<std::string_view, std::string_view> PathAndLastWord(std::string_view rest) {
    rest = Trim(rest);
    auto space = rest.find_last_of(" \t");
    if (space == std::string_view::npos) return {Unquote(rest), {}};
    return {Unquote(Trim(rest.substr(0, space))), rest.substr(space + 1)};
}

// The look area: the first live element with a look component (the floors' rig or the
// alternative one). Found by type name, as the console knows the game's components only through
// the registry.
GameObject* LookArea(Scene& scene) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    const ComponentTypeInfo* types[] = {registry.Find("TouchField"), registry.Find("FixedTouchField")};
    for (auto& object : scene.Objects()) {
        if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
        for (auto& c : object->Components())
            for (const ComponentTypeInfo* type : types)
                if (type && c->Type() == type && c->IsActiveAndEnabled() && object->GetComponent<UIRect>())
                    return object.get();
    }
    return nullptr;
}

// A point of the look area where a finger going down reaches the area itself and not a button
// over it: the centre when it is free, else the first free point of a grid over the area.
bool FreePointOn(Scene& scene, GameObject& area, Vector2& point) {
    const Vector2 screen = Input::ScreenSize();
    UIRect::ScreenRect rect = area.GetComponent<UIRect>()->OnScreen(screen);
    if (PointerDispatcher::HitTest(scene, rect.Center(), screen) == &area) {
        point = rect.Center();
        return true;
    }
    for (int j = 1; j < 8; ++j)
        for (int i = 1; i < 8; ++i) {
            Vector2 p(rect.min.x + rect.Size().x * i / 8.0f, rect.min.y + rect.Size().y * j / 8.0f);
            if (PointerDispatcher::HitTest(scene, p, screen) == &area) {
                point = p;
                return true;
            }
        }
    return false;
}

// Where a body stands: the bottom of its walking capsule, or its position without one.
Vector3 Feet(GameObject& body) {
    Vector3 at = body.transform.Position();
    if (const CharacterController* controller = body.GetComponent<CharacterController>())
        at.y = controller->WorldBounds().min.y;
    return at;
}

int LiveTouches() {
    int n = 0;
    for (const Touch& t : Input::touches())
        if (t.phase != TouchPhase::Ended) ++n;
    return n;
}

}  // namespace

HandsCommands::HandsCommands(Engine& engine, std::ostream& out, FrameStepper stepFrames)
    : engine_(engine), out_(out), stepFrames_(std::move(stepFrames)) {}

bool HandsCommands::Run(std::string_view command, std::string_view rest) {
    if (command == "walkto") WalkTo(rest);
    else if (command == "lookat") LookAt(rest);
    else if (command == "tap") Tap(rest);
    else if (command == "waitfor") WaitFor(rest);
    else if (command == "closead") CloseAd(rest);
    else return false;
    return true;
}

GameObject& HandsCommands::Player() {
    GameObject* player = engine_.CurrentScene().Find("Player");
    if (!player || !player->activeInHierarchy()) throw CommandError("no active object \"Player\" in the scene");
    return *player;
}

GameObject& HandsCommands::ViewOf(GameObject& player) {
    if (Camera* camera = Camera::MainOf(engine_.CurrentScene())) return *camera->gameObject;
    return player;
}

GameObject& HandsCommands::Target(std::string_view path) {
    if (path.empty()) throw CommandError("expected an object path");
    GameObject* object = engine_.CurrentScene().Find(path);
    if (!object) throw CommandError("no object at path \"" + std::string(path) + "\"");
    return *object;
}

Vector2 HandsCommands::LookStep(Vector3 point, bool pitchToo, float& off) {
    GameObject& view = ViewOf(Player());
    Vector3 forward = view.transform.Forward();
    Vector3 to = point - view.transform.Position();
    float yaw = Mathf::DeltaAngle(Heading(forward), Heading(to));
    float pitch = pitchToo ? Dip(to) - Dip(forward) : 0;
    off = std::hypot(yaw, pitch);
    // A drag to the right turns right; a drag upwards looks up.
    const float pixelsPerDegree = 1.0f / (kLookSensitivity * static_cast<float>(engine_.Config().frameDelta));
    auto step = [&](float angle) {
        return std::clamp(angle * kTurnGain, -kMaxTurnPerFrame, kMaxTurnPerFrame) * pixelsPerDegree;
    };
    return {step(yaw), -step(pitch)};
}

void HandsCommands::Look(LookFinger& finger, Vector2 by) {
    Scene& scene = engine_.CurrentScene();
    GameObject* area = LookArea(scene);
    if (!area) throw CommandError("no active look area in the scene");
    if (!finger.down) {
        if (std::fabs(by.x) < 0.5f && std::fabs(by.y) < 0.5f) return;
        Vector2 at;
        if (!FreePointOn(scene, *area, at))
            throw CommandError("the look area \"" + area->Path() + "\" is covered everywhere");
        finger.id = LiveTouches();
        finger.at = at;
        finger.down = true;
        InputFeed::FingerDown(finger.id, at);
        return;
    }
    Vector2 next = finger.at + by;
    if (!area->GetComponent<UIRect>()->OnScreen(Input::ScreenSize()).Contains(next)) {
        // A new grip: up now, down again in a later frame.
        Lift(finger);
        return;
    }
    InputFeed::FingerMove(finger.id, next);
    finger.at = next;
}

void HandsCommands::Lift(LookFinger& finger) {
    if (finger.down) InputFeed::FingerUp(finger.id, finger.at);
    finger.down = false;
}

void HandsCommands::LookAt(std::string_view rest) {
    std::string path(Unquote(Trim(rest)));
    Target(path);
    CheckNoFullScreenAd("lookat", path);
    const long limit = static_cast<long>(10 / engine_.Config().frameDelta);
    LookFinger finger;
    float off = 0, lastOff = 0;
    for (long frame = 0; frame < limit && !engine_.quitRequested; ++frame) {
        Vector2 by = LookStep(Target(path).transform.Position(), true, off);
        // Done when the finger is off and the view has come to rest within the tolerance.
        if (off <= kFacingTolerance) {
            Lift(finger);
            if (!finger.down && std::fabs(off - lastOff) < 0.02f) return;
        } else {
            Look(finger, by);
        }
        lastOff = off;
        stepFrames_(1);
    }
    Lift(finger);
    stepFrames_(1);
    throw CommandError("lookat " + path + ": the view is still " + Fixed(off) + " degrees off after 10 s");
}

void HandsCommands::WalkTo(std::string_view rest) {
    auto [pathText, radiusText] = PathAndLastWord(rest);
    std::string path(pathText);
    float radius = 0.8f;
    if (!radiusText.empty()) {
        float value = 0;
        auto r = FromChars(radiusText.data(), radiusText.data() + radiusText.size(), value);
        if (r.ec == std::errc() && r.ptr == radiusText.data() + radiusText.size() && std::isfinite(value)) {
            if (value <= 0) throw CommandError("walkto RADIUS must be above 0, got " + std::string(radiusText));
            radius = value;
        } else {
            path = std::string(Unquote(Trim(rest)));  // the last word belongs to the path
        }
    }
    Target(path);
    CheckNoFullScreenAd("walkto", path);
    OnScreenJoystick* stick = engine_.CurrentScene().FindFirst<OnScreenJoystick>();
    if (!stick || !stick->GetComponent<UIRect>()) throw CommandError("no active on-screen joystick in the scene");

    NavMeshPath route;
    // The corner the body walks to: the path's first corner is where the body stood.
    std::size_t next = 1;
    auto plan = [&] {
        // Both ends are looked for on the mesh at the height of the body's feet: from the body's
        // middle, or a prompt's volume above the floor, the nearest mesh may be the top of the
        // table beside it, an island nobody can walk onto.
        Vector3 from = Feet(Player());
        Vector3 to = Target(path).transform.Position();
        to.y = std::min(to.y, from.y);
        NavMeshPath fresh;
        bool found = false;
        // A barred doorway keeps out the Doctor, not the player.
        auto query = [&] {
            // In a gap the mesh does not cover (a squeeze), the mesh on both sides is about as near:
            // the walk plans from the side it is heading for, a step ahead of the body.
            NavMeshHit under;
            Vector3 ahead(to.x - from.x, 0, to.z - from.z);
            const bool offMesh = !NavMesh::SamplePosition(from, kSearchExtents.y, NavMesh::AllAreas, under) ||
                                 Flat(under.position, from) > kOffMesh;
            if (offMesh && ahead.Magnitude() > kStepAhead) from = from + ahead.Normalized() * kStepAhead;
            found = NavMesh::CalculatePath(from, to, kSearchExtents, NavMesh::AllAreas, fresh);
        };
        if (NavMeshSystem* nav = engine_.System<NavMeshSystem>()) nav->WithoutBars(query);
        else query();
        if (found) {
            route = std::move(fresh);
            next = 1;
        }
    };
    plan();
    if (route.corners.empty())
        throw CommandError("walkto " + path + ": no path on the navigation mesh from " +
                           Point(Player().transform.Position()));
    float length = 0;
    for (std::size_t i = 1; i < route.corners.size(); ++i)
        length += Vector3::Distance(route.corners[i - 1], route.corners[i]);
    // Twice the time the path takes at a slow walk of 1 unit a second, and never under 20 s.
    const double limitSeconds = std::max(20.0, 2.0 * length);
    const long limit = static_cast<long>(limitSeconds / engine_.Config().frameDelta);

    LookFinger look;
    bool stickDown = false;
    Vector2 stickAt{0, 0};
    auto letGo = [&] {
        Lift(look);
        if (stickDown) InputFeed::FingerUp(kStickFinger, stickAt);
        stickDown = false;
        stepFrames_(1);
    };
    Vector3 corner = route.corners.back();
    for (long frame = 0; frame < limit && !engine_.quitRequested; ++frame) {
        GameObject& body = Player();
        Vector3 at = body.transform.Position();
        Vector3 goal = Target(path).transform.Position();
        if (Flat(at, goal) <= radius) return letGo();
        if (frame > 0 && frame % kReplanFrames == 0) plan();

        // Corners once reached stay behind: a body a step past one must not turn back for it.
        const std::size_t last = route.corners.size() - 1;
        while (next < last && Flat(route.corners[next], at) <= 0.3f) ++next;
        corner = route.corners[std::min(next, last)];
        // At the end of the path, or past the end of one that stops short of the target (a door
        // that stands open but counts as locked), head for the target itself.
        const Vector3 end = route.corners[last];
        if (Flat(end, at) <= 0.3f || (!route.complete && Flat(at, goal) <= Flat(end, goal))) corner = goal;
        Vector3 toward(corner.x - at.x, 0, corner.z - at.z);
        // The stick walks the body along its own axes, so the tilt is the corner seen from the body.
        Vector2 tilt(Vector3::Dot(toward, body.transform.Right()), Vector3::Dot(toward, body.transform.Forward()));
        float m = tilt.Magnitude();
        if (m > 0) tilt = tilt * (1.0f / m);
        // Slower over the last stretch, so that the body stops inside a small radius.
        if (Flat(at, goal) < radius + 0.6f) tilt = tilt * 0.5f;

        UIRect::ScreenRect rect = stick->GetComponent<UIRect>()->OnScreen(Input::ScreenSize());
        Vector2 half = rect.Size() * 0.5f;
        stickAt = rect.Center() + Vector2(tilt.x * half.x, tilt.y * half.y);
        if (!stickDown) {
            InputFeed::FingerDown(kStickFinger, rect.Center());
            stickDown = true;
        } else {
            // The view turns toward the corner once the stick is held, so the look finger takes
            // the second place in the touch list, as a player's right thumb does. While a scare
            // takes the view (the look area is hidden) the thumb comes off and the walk goes on.
            float off = 0;
            if (LookArea(engine_.CurrentScene())) Look(look, LookStep(corner, false, off));
            else Lift(look);
        }
        InputFeed::FingerMove(kStickFinger, stickAt);
        stepFrames_(1);
    }
    Vector3 at = Player().transform.Position();
    letGo();
    throw CommandError("walkto " + path + ": stuck at " + Point(at) + " after " + Fixed(limitSeconds) +
                       " s, next corner " + Point(corner) + ", " +
                       Fixed(Flat(at, Target(path).transform.Position())) + " units from the target" +
                       (route.complete ? "" : " (no path reaches it)"));
}

void HandsCommands::Tap(std::string_view rest) {
    std::string path(Unquote(Trim(rest)));
    GameObject& object = Target(path);
    CheckNoFullScreenAd("tap", path);
    const Button* button = object.GetComponent<Button>();
    if (!button) throw CommandError("object \"" + path + "\" has no Button");
    if (!object.activeInHierarchy()) throw CommandError("button \"" + path + "\" is not shown");
    const UIRect* rect = object.GetComponent<UIRect>();
    if (!rect) throw CommandError("button \"" + path + "\" has no UIRect");

    Scene& scene = engine_.CurrentScene();
    const Vector2 at = rect->OnScreen(Input::ScreenSize()).Center();
    GameObject* top = PointerDispatcher::HitTest(scene, at, Input::ScreenSize());
    // Judged before the tap: a prompt commonly hides itself when it is pressed.
    const bool takesTaps = button->IsActiveAndEnabled() && button->interactable;
    // The finger goes down and up like any other; what is on top there takes it.
    InputFeed::FingerDown(kTapFinger, at);
    stepFrames_(1);
    InputFeed::FingerUp(kTapFinger, at);
    stepFrames_(1);
    if (top != &object)
        throw CommandError("button \"" + path + "\" did not take the tap: " +
                           (top ? "\"" + top->Path() + "\" is over it" : std::string("nothing takes a tap there")));
    if (!takesTaps)
        throw CommandError("button \"" + path + "\" is not interactable");
}

void HandsCommands::CheckNoFullScreenAd(std::string_view command, std::string_view path) {
    AdSystem* system = engine_.System<AdSystem>();
    if (!system || !AdLayout::Of(system->Service(), Input::ScreenSize()).fullScreen) return;
    throw CommandError(std::string(command) + " " + std::string(path) +
                       ": a full-screen advertisement covers the game (closead closes it)");
}

// A full-screen advertisement is closed as a player closes it: by a tap on its close control once
// the service shows it. Nothing on screen, nothing to do: a route need not know whether one came.
void HandsCommands::CloseAd(std::string_view rest) {
    const float seconds = Trim(rest).empty() ? 10.0f : Number(Trim(rest), "SECONDS");
    if (seconds < 0) throw CommandError("closead SECONDS must be 0 or more");
    AdSystem* system = engine_.System<AdSystem>();
    if (!system) return;
    AdService& service = system->Service();
    const long limit = static_cast<long>(std::ceil(seconds / engine_.Config().frameDelta));
    for (long frame = 0;; ++frame) {
        const AdLayout ads = AdLayout::Of(service, Input::ScreenSize());
        if (!ads.fullScreen) return;
        if (ads.close) {
            // Down and up on the control, as the window's input routes them, then a frame for the
            // game to hear that the advertisement closed.
            TapAd(service, ads.At(ads.close->Center()));
            stepFrames_(1);
            if (!AdLayout::Of(service, Input::ScreenSize()).fullScreen) return;
            throw CommandError("closead: the advertisement's close control did not close it");
        }
        if (frame >= limit) break;
        stepFrames_(1);
    }
    throw CommandError("closead: no close control on the advertisement after " + Fixed(seconds) + " s");
}

void HandsCommands::WaitFor(std::string_view rest) {
    auto words = Words(rest);
    if (words.size() < 3) throw CommandError("usage: waitfor PATH active|inactive SECONDS");
    std::string_view state = words[words.size() - 2];
    if (state != "active" && state != "inactive")
        throw CommandError("waitfor expects active or inactive, got \"" + std::string(state) + "\"");
    float seconds = Number(words.back(), "SECONDS");
    if (seconds < 0) throw CommandError("waitfor SECONDS must be 0 or more");
    // The path is everything before the last two words, spaces and all.
    std::string_view trimmed = Trim(rest);
    std::string_view head = trimmed.substr(0, static_cast<std::size_t>(state.data() - trimmed.data()));
    std::string path(Unquote(Trim(head)));
    const bool wantActive = state == "active";
    const long limit = static_cast<long>(std::ceil(seconds / engine_.Config().frameDelta - 1e-9));
    for (long frame = 0;; ++frame) {
        // An object that is gone is as inactive as one switched off.
        GameObject* object = engine_.CurrentScene().Find(path);
        bool active = object && !object->IsDestroyed() && object->activeInHierarchy();
        if (active == wantActive) return;
        if (frame >= limit || engine_.quitRequested) break;
        stepFrames_(1);
    }
    throw CommandError("waitfor " + path + ": still " + (wantActive ? "inactive" : "active") + " after " +
                       std::string(words.back()) + " s");
}

}  // namespace dh
