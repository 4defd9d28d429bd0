/*
 * Turns console lines into finger and axis input for the engine, and prints where scene objects
 * stand. A command word picks one handler, which parses the rest of the line, looks up its object
 * in the current scene where it needs one, and then either feeds InputFeed or writes one line to
 * the output. Bad text or a missing object ends the command with a CommandError. Only a drag steps
 * frames itself; the other input waits in the feed for a later command to step. The joystick
 * finger stays down between commands, so its state is kept in members.
 */
#include "app/console/InputCommands.h"

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/console/CommandText.h"
#include "app/console/Console.h"
#include "engine/core/CharConv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIRect.h"

namespace dh {

namespace {

using commandtext::Trim;
using commandtext::Unquote;
using commandtext::Words;

// The fingers the commands own, chosen high so that they stay clear of the ones a script feeds.
constexpr int kDragFinger = 8;
// Differs from the stick finger of the walking command (10), so the two commands never feed the
// same finger id.
constexpr int kStickFinger = 9;

// The whole word has to be consumed: "12px" stops at the "p" and is refused, as are an empty word,
// infinity and NaN. What passes is finite, so positions computed from it start from real numbers.
float Number(std::string_view text, std::string_view what) {
    float value = 0;
    auto r = FromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
        throw CommandError(std::string(what) + " must be a number, got \"" + std::string(text) + "\"");
    return value;
}

// A fraction such as "3.5" is refused rather than cut to 3, because parsing stops at the point
// before the end of the word.
long WholeNumber(std::string_view text, std::string_view what) {
    long value = 0;
    auto r = FromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw CommandError(std::string(what) + " must be a whole number, got \"" + std::string(text) + "\"");
    return value;
}

// The last `count` words are numbers; what comes before them is an object path, which may hold
// spaces.
std::pair<std::string_view, std::vector<std::string_view>> PathAndNumbers(std::string_view rest, std::size_t count,
                                                                          std::string_view usage) {
    // Words are peeled off the end and inserted at the front, which keeps them in typed order.
    // With count 3, "Canvas/Look Area 10 -5 3" gives the path "Canvas/Look Area" and the numbers
    // 10, -5, 3. The results are views into the caller's text, so that text must outlive them.
    std::vector<std::string_view> tail;
    std::string_view head = Trim(rest);
    for (std::size_t i = 0; i < count; ++i) {
        auto space = head.find_last_of(" \t");
        // No separator left means the remaining word would have to be both path and number, so the
        // path or a number is missing.
        if (space == std::string_view::npos) throw CommandError("usage: " + std::string(usage));
        tail.insert(tail.begin(), head.substr(space + 1));
        head = Trim(head.substr(0, space));
    }
    head = Unquote(head);
    if (head.empty()) throw CommandError("usage: " + std::string(usage));
    return {head, tail};
}

// Four decimals, with no "-0.0000" for a value that only rounding made negative.
std::string Fixed(float v) {
    // The limit is half of the last printed decimal: -0.00004 becomes plain 0, while -0.00006
    // still prints as -0.0001.
    if (std::fabs(v) < 0.00005f) v = 0;
    std::ostringstream s;
    s << std::fixed << std::setprecision(4) << v;
    return s.str();
}

}  // namespace

InputCommands::InputCommands(Engine& engine, std::ostream& out, FrameStepper stepFrames)
    : engine_(engine), out_(out), stepFrames_(std::move(stepFrames)) {}

// True means only that the word was one of these commands; a failure inside it leaves as an
// exception.
bool InputCommands::Run(std::string_view command, std::string_view rest) {
    if (command == "touch") Touch(rest);
    else if (command == "axis") Axis(rest);
    else if (command == "joystick") Joystick(rest);
    else if (command == "drag") Drag(rest);
    else if (command == "pos") Pose(rest, false);
    else if (command == "rot") Pose(rest, true);
    else if (command == "rect") Rect(rest);
    else return false;
    return true;
}

void InputCommands::Touch(std::string_view rest) {
    auto words = Words(rest);
    if (words.size() != 4) throw CommandError("usage: touch down|move|up ID X Y");
    // Id and position are parsed before the verb is looked at, and nothing reaches the feed unless
    // all of them are good.
    int id = static_cast<int>(WholeNumber(words[1], "the finger id"));
    Vector2 at(Number(words[2], "X"), Number(words[3], "Y"));
    if (words[0] == "down") InputFeed::FingerDown(id, at);
    else if (words[0] == "move") InputFeed::FingerMove(id, at);
    else if (words[0] == "up") InputFeed::FingerUp(id, at);
    else throw CommandError("touch expects down, move or up, got \"" + std::string(words[0]) + "\"");
}

void InputCommands::Axis(std::string_view rest) {
    auto words = Words(rest);
    if (words.size() != 2) throw CommandError("usage: axis NAME VALUE");
    InputFeed::SetAxis(words[0], Number(words[1], "the axis value"));
}

void InputCommands::Joystick(std::string_view rest) {
    auto words = Words(rest);
    if (words.size() != 2) throw CommandError("usage: joystick X Y");
    Vector2 tilt(Number(words[0], "X"), Number(words[1], "Y"));
    if (std::fabs(tilt.x) > 1 || std::fabs(tilt.y) > 1) throw CommandError("joystick X and Y lie in [-1, 1]");

    // Centring the stick means letting go. This comes before the scene lookup, so the finger can
    // be lifted even when the scene has no joystick any more.
    if (tilt == Vector2::Zero()) {
        if (stickFingerDown_) InputFeed::FingerUp(kStickFinger, stickFingerAt_);
        stickFingerDown_ = false;
        stickHeld_ = nullptr;
        return;
    }
    OnScreenJoystick* stick = engine_.CurrentScene().FindFirst<OnScreenJoystick>();
    if (!stick) throw CommandError("no active OnScreenJoystick in the scene");
    const UIRect* background = stick->GetComponent<UIRect>();
    if (!background) throw CommandError("the joystick on \"" + stick->gameObject->Path() + "\" has no UIRect");
    UIRect::ScreenRect rect = background->OnScreen(Input::ScreenSize());
    Vector2 half = rect.Size() * 0.5f;
    // The tilt is a share of half the rectangle: on a 200 by 200 stick centred at (150, 150), a
    // tilt of (0.5, -1) puts the finger at (200, 50).
    Vector2 target = rect.Center() + Vector2(tilt.x * half.x, tilt.y * half.y);

    if (!stickFingerDown_ || stickHeld_.TryGet() != stick->gameObject) {
        // A finger left on another joystick (or a scene that is gone) is lifted first; the feed
        // lets the new press begin in the frame after it ended.
        if (stickFingerDown_) InputFeed::FingerUp(kStickFinger, stickFingerAt_);
        // The press lands on the centre and the move below carries it to the tilt. A later call
        // for the same stick skips the press and slides the finger already down.
        InputFeed::FingerDown(kStickFinger, rect.Center());
        stickHeld_ = stick->gameObject;
        stickFingerDown_ = true;
    }
    InputFeed::FingerMove(kStickFinger, target);
    stickFingerAt_ = target;
}

void InputCommands::Drag(std::string_view rest) {
    auto [path, numbers] = PathAndNumbers(rest, 3, "drag PATH DX DY FRAMES");
    Vector2 by(Number(numbers[0], "DX"), Number(numbers[1], "DY"));
    long frames = WholeNumber(numbers[2], "FRAMES");
    // Refusing zero also protects the division by the frame count below.
    if (frames < 1) throw CommandError("drag needs at least one frame, got " + std::to_string(frames));
    GameObject* object = engine_.CurrentScene().Find(path);
    if (!object) throw CommandError("no object at path \"" + std::string(path) + "\"");
    const UIRect* rect = object->GetComponent<UIRect>();
    if (!rect) throw CommandError("object \"" + std::string(path) + "\" has no UIRect");

    // The rectangle is read once, before any frame runs; object and rect are not touched again, so
    // the frames may move or destroy them.
    Vector2 start = rect->OnScreen(Input::ScreenSize()).Center();
    InputFeed::FingerDown(kDragFinger, start);
    Vector2 at = start;
    for (long i = 1; i <= frames; ++i) {
        // Each position is worked out from the start instead of added to the last one, so rounding
        // does not build up and the final step covers the full distance. A drag of 90 over 3
        // frames visits +30, +60 and +90.
        at = start + by * (static_cast<float>(i) / static_cast<float>(frames));
        InputFeed::FingerMove(kDragFinger, at);
        stepFrames_(1);
    }
    // The lift gets a frame of its own, so a drag over N frames steps N + 1 in all.
    InputFeed::FingerUp(kDragFinger, at);
    stepFrames_(1);
}

void InputCommands::Pose(std::string_view rest, bool rotation) {
    std::string_view path = Unquote(Trim(rest));
    if (path.empty()) throw CommandError(std::string(rotation ? "rot" : "pos") + " needs an object path");
    GameObject* object = engine_.CurrentScene().Find(path);
    if (!object) throw CommandError("no object at path \"" + std::string(path) + "\"");
    // Output starts only after the lookup has succeeded, so a failed command leaves no
    // half-written line.
    out_ << path;
    if (rotation) {
        Quaternion q = object->transform.Rotation();
        out_ << " rotation=(" << Fixed(q.x) << ", " << Fixed(q.y) << ", " << Fixed(q.z) << ", " << Fixed(q.w) << ")\n";
    } else {
        Vector3 p = object->transform.Position();
        out_ << " position=(" << Fixed(p.x) << ", " << Fixed(p.y) << ", " << Fixed(p.z) << ")\n";
    }
}

void InputCommands::Rect(std::string_view rest) {
    std::string_view path = Unquote(Trim(rest));
    if (path.empty()) throw CommandError("rect needs an object path");
    GameObject* object = engine_.CurrentScene().Find(path);
    if (!object) throw CommandError("no object at path \"" + std::string(path) + "\"");
    const UIRect* rect = object->GetComponent<UIRect>();
    if (!rect) throw CommandError("object \"" + std::string(path) + "\" has no UIRect");
    UIRect::ScreenRect r = rect->OnScreen(Input::ScreenSize());
    // Prints the two corners, minimum then maximum, not a position and a size, and they hold for
    // the current screen size.
    out_ << path << " rect=(" << Fixed(r.min.x) << ", " << Fixed(r.min.y) << ", " << Fixed(r.max.x) << ", "
         << Fixed(r.max.y) << ")\n";
}

}  // namespace dh
