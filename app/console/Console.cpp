/*
 * Runs console commands against a live engine, one line at a time. Execute splits off the first
 * word and Dispatch sends the rest to the matching handler, or offers both to the input, hands and
 * ad commands in turn. Handlers fail by throwing; Execute prints the message as one line and also
 * fails the command if the engine counted new component errors meanwhile. The frames, seconds and
 * until commands advance the game through StepFrames, which runs the after-frame hook and prints
 * fresh errors. Fields named by get, set, expect and until are all looked up by ResolveField.
 */
#include "app/console/Console.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/console/CommandText.h"
#include "engine/core/CharConv.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ComponentType.h"
#include "engine/reflect/LoadContext.h"
#include "engine/ui/Button.h"

namespace dh {

namespace {

using commandtext::IsSpace;
using commandtext::SplitWord;
using commandtext::Trim;
using commandtext::Unquote;

// Takes ASCII letters, underscores and, after the first place, digits: "Button2" passes, "2Button"
// and an empty text do not. Plain ranges keep the result independent of the locale.
bool IsIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// "Type.member" -> {"Type", "member"}.
std::pair<std::string, std::string> SplitMember(std::string_view text, const char* memberWord) {
    // Splits at the first dot, so "A.b.c" gives "A" and "b.c". A dot at either end is refused,
    // which means neither half comes back empty.
    auto dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size())
        throw CommandError("expected Type." + std::string(memberWord) + ", got \"" + std::string(text) + "\"");
    return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

// A field target is "Type.field" or "PATH:Type.field"; the path part may hold spaces.
bool LooksLikeFieldTarget(std::string_view s) {
    // Looks at what follows the last colon, so dots, spaces and earlier colons in the path do not
    // matter: "v1.2 Door:Button.x" is judged by "Button.x". ResolveField cuts at the same colon,
    // and the two must stay in step.
    auto colon = s.rfind(':');
    std::string_view member = colon == std::string_view::npos ? s : s.substr(colon + 1);
    if (colon == 0) return false;
    auto dot = member.find('.');
    return dot != std::string_view::npos && IsIdentifier(member.substr(0, dot)) && IsIdentifier(member.substr(dot + 1));
}

// Splits "TARGET VALUE" for `set`. The target is the shortest run of words that reads as a field
// target, so that "Canvas/Save Button:Button.interactable false" needs no quotes.
std::pair<std::string_view, std::string_view> SplitTargetAndValue(std::string_view rest) {
    // Quotes here enclose the target alone; the value is whatever follows the closing one and
    // keeps its own quotes. There is no escape, so a quoted target cannot contain a quote.
    if (!rest.empty() && rest.front() == '"') {
        auto close = rest.find('"', 1);
        if (close == std::string_view::npos) throw CommandError("unclosed quote in \"" + std::string(rest) + "\"");
        return {rest.substr(1, close - 1), Trim(rest.substr(close + 1))};
    }
    // Tries a longer candidate at each space. In "Canvas/Save Button:Button.interactable false",
    // "Canvas/Save" has no dot and fails, then the text up to "interactable" fits and "false" is
    // left as the value. Running on to i == size also finds a target with nothing after it; the
    // value is then empty and the caller reports it.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !IsSpace(rest[i])) continue;
        std::string_view candidate = rest.substr(0, i);
        if (LooksLikeFieldTarget(candidate)) return {candidate, Trim(rest.substr(i))};
    }
    // Nothing reads as a target, so the first word goes back as one and ResolveField gets to say
    // what is wrong with it.
    return SplitWord(rest);
}

// Fills fields from console text the way the scene file would: paths name objects of the current
// scene, names of assets the game's asset library.
class SceneContext : public LoadContext {
public:
    // Both are borrowed. Set builds a new context for each command, so paths are looked up in the
    // scene that is current at that moment.
    SceneContext(Scene& scene, AssetLibrary& assets) : scene_(scene), assets_(assets) {}
    GameObject* FindObject(std::string_view path) override { return scene_.Find(path); }
    std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override {
        return assets_.Find(kind, name);
    }

private:
    Scene& scene_;
    AssetLibrary& assets_;
};

// Returns the registry's own entry. FirstActive and ComponentOn compare types by address, so a
// copy of the entry would match no component.
const ComponentTypeInfo& TypeNamed(const std::string& name) {
    const ComponentTypeInfo* type = ComponentRegistry::Instance().Find(name);
    if (!type) throw CommandError("unknown component type \"" + name + "\"");
    return *type;
}

void ExpectNoArgument(std::string_view command, std::string_view rest) {
    if (!rest.empty()) throw CommandError(std::string(command) + " takes no argument");
}

// A message becomes exactly one output line.
std::string OneLine(std::string_view text) {
    // Each break character becomes one space, so "\r\n" leaves two. Expect and Until compare
    // against text in this form, which means an awaited value must have spaces where the field has
    // line breaks.
    std::string line(text);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

// Game time to a tenth of a second, the way a person reads a stopwatch.
std::string FormatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

}  // namespace

Console::Console(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

// Blank lines and '#' lines count as successes. Exceptions derived from std::exception end here as
// printed text, so the caller can go on with the next line and judge by the result.
bool Console::Execute(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return true;
    auto [command, rest] = SplitWord(line);
    bool ok = true;
    // A component error while the command runs (its operation, or an update in its frames) fails
    // the command too, even when it repeats one already printed.
    const std::size_t errorsBefore = engine_.ErrorCount();
    try {
        Dispatch(command, rest);
    } catch (const std::exception& e) {
        PrintError(e.what());
        ok = false;
    }
    // Runs after a failed command too, so component errors raised before it threw still reach the
    // output, below its "error:" line.
    PrintNewErrors();
    return ok && engine_.ErrorCount() == errorsBefore;
}

void Console::PrintError(std::string_view message) { out_ << "error: " << OneLine(message) << '\n'; }

// errorsPrinted_ carries over from call to call as an index into the engine's list, so each entry
// is printed once. This relies on the list growing at its end.
void Console::PrintNewErrors() {
    const auto& errors = engine_.Errors();
    for (; errorsPrinted_ < errors.size(); ++errorsPrinted_) out_ << OneLine(errors[errorsPrinted_]) << '\n';
}

// Both arguments arrive trimmed from Execute, so handlers can test `rest` for emptiness directly.
// The words listed here are matched first; a command family cannot take one of them over.
void Console::Dispatch(std::string_view command, std::string_view rest) {
    if (command == "frames") return Frames(rest);
    if (command == "seconds") return Seconds(rest);
    if (command == "call") return Call(rest);
    if (command == "press") return Press(rest);
    if (command == "get") return Get(rest);
    if (command == "set") return Set(rest);
    if (command == "active") return Active(rest);
    if (command == "scene") return SceneInfo(rest);
    if (command == "log") return PrintLog(rest);
    if (command == "expect") return Expect(rest);
    if (command == "until") return Until(rest);
    if (command == "milestone") return Milestone(rest);
    // A family returns true when it has handled the command, which ends the search. One that
    // throws ends it as well, with its own message in place of "unknown command".
    if (input_.Run(command, rest)) return;
    if (hands_.Run(command, rest)) return;
    if (ads_.Run(command, rest)) return;
    throw CommandError("unknown command \"" + std::string(command) + "\"");
}

// The count is an upper limit: a quit request ends the loop early and the caller is not told.
// Errors are printed after the hook, in the same round, so they appear among the output of the
// frame that caused them.
void Console::StepFrames(long count) {
    for (long i = 0; i < count && !QuitRequested(); ++i) {
        engine_.Frame();
        if (afterFrame_) afterFrame_();
        PrintNewErrors();
    }
}

void Console::Frames(std::string_view rest) {
    long count = -1;
    // The number must fill the whole argument, so "10x" and "10 5" are refused instead of being
    // read as 10.
    auto r = FromChars(rest.data(), rest.data() + rest.size(), count);
    if (rest.empty() || r.ec != std::errc() || r.ptr != rest.data() + rest.size() || count < 0)
        throw CommandError("frames expects a frame count (0 or more), got \"" + std::string(rest) + "\"");
    StepFrames(count);
}

void Console::Seconds(std::string_view rest) {
    double seconds = -1;
    // Infinity and NaN have to be stopped here, because converting them to a frame count of type
    // long further down would be undefined.
    auto r = FromChars(rest.data(), rest.data() + rest.size(), seconds);
    if (rest.empty() || r.ec != std::errc() || r.ptr != rest.data() + rest.size() || !std::isfinite(seconds) ||
        seconds < 0)
        throw CommandError("seconds expects a time in seconds (0 or more), got \"" + std::string(rest) + "\"");
    // The slack keeps 0.5 s at 1/60 s a frame at 30 frames despite the rounding of the division.
    double frames = std::ceil(seconds / engine_.Config().frameDelta - 1e-9);
    // A part of a frame counts as a whole one: 0.51 s at 1/60 s is 30.6 frames and steps 31. For 0
    // s the ceiling of -1e-9 is zero, so nothing is stepped.
    StepFrames(static_cast<long>(frames < 0 ? 0 : frames));
}

// Checks the name, the type, the operation and the argument before it looks for a component, so a
// mistyped command is reported as such even in a scene without that type. The argument is all the
// text after the first word, inner spaces included.
void Console::Call(std::string_view rest) {
    auto [member, argument] = SplitWord(rest);
    if (member.empty()) throw CommandError("call needs Type.Operation");
    auto [typeName, operationName] = SplitMember(member, "Operation");
    const ComponentTypeInfo& type = TypeNamed(typeName);
    const OperationInfo* operation = type.FindOperation(operationName);
    if (!operation) throw CommandError(typeName + " has no operation \"" + operationName + "\"");
    std::string arg(argument);
    if (operation->arg == ArgKind::None && !arg.empty())
        throw CommandError(typeName + "." + operationName + " takes no argument");
    operation->CheckArgument(arg);
    Component& component = FirstActive(type);
    // The operation runs like a button's: what it throws is a component error, not a console one.
    GuardedCall(&component, operation->name, [&] { operation->invoke(component, arg); });
}

// All of `rest` is the path, so spaces need no quotes. The button is pressed directly, without the
// pointer, and whether something covers it is not tested.
void Console::Press(std::string_view rest) {
    std::string_view path = Unquote(rest);
    if (path.empty()) throw CommandError("press needs an object path");
    GameObject& object = ObjectAt(path);
    Button* button = object.GetComponent<Button>();
    if (!button) throw CommandError("object \"" + std::string(path) + "\" has no Button");
    // A press is a player's tap: a hidden or switched-off button cannot be pressed.
    if (!button->IsActiveAndEnabled() || !button->interactable)
        throw CommandError("button \"" + std::string(path) + "\" is not shown or not interactable");
    button->Press();
}

void Console::Get(std::string_view rest) {
    FieldTarget target = ResolveField(Unquote(rest));
    // The value is printed in the form that Expect and Until compare with. The path is left out,
    // even when the command gave one.
    out_ << target.typeName << '.' << target.fieldName << " = " << OneLine(target.field->toString(*target.component))
         << '\n';
}

void Console::Set(std::string_view rest) {
    auto [targetText, valueText] = SplitTargetAndValue(rest);
    FieldTarget target = ResolveField(targetText);
    // Comes after ResolveField, so a wrong field name is reported ahead of a missing value.
    if (valueText.empty()) throw CommandError("set " + std::string(targetText) + " needs a value");
    // The last argument turns exceptions off, and text that is not JSON comes back as a discarded
    // value, which the next line makes a string. So `false` is a boolean and `hello there` a
    // string; to store the text 12 as a string, write it with its quotes.
    Json value = Json::parse(valueText.begin(), valueText.end(), nullptr, false);
    if (value.is_discarded()) value = Json(std::string(valueText));
    SceneContext context(engine_.CurrentScene(), engine_.Assets());
    try {
        target.field->fromJson(*target.component, value, context);
    } catch (const FieldError& e) {
        // Puts the type and field in front of the reason. Other exceptions pass through to Execute
        // unchanged.
        throw CommandError(target.typeName + "." + target.fieldName + ": " + e.what());
    }
}

void Console::Active(std::string_view rest) {
    std::string_view path = Unquote(rest);
    if (path.empty()) throw CommandError("active needs an object path");
    GameObject& object = ObjectAt(path);
    // Prints the object's own switch: under an inactive parent it can be true although the object
    // is not active in the scene.
    out_ << path << " active=" << (object.activeSelf() ? "true" : "false") << '\n';
}

void Console::SceneInfo(std::string_view rest) {
    ExpectNoArgument("scene", rest);
    Scene& scene = engine_.CurrentScene();
    out_ << "scene " << scene.buildIndex << ' ' << scene.name << '\n';
}

void Console::PrintLog(std::string_view rest) {
    ExpectNoArgument("log", rest);
    // Taking the lines uses them up, so a second `log` right after this one does not repeat them.
    for (const std::string& line : engine_.log.TakeNew()) out_ << OneLine(line) << '\n';
}

void Console::Expect(std::string_view rest) {
    auto [first, after] = SplitWord(rest);
    // The bare word `scene` selects this form. A field target whose path starts with that word has
    // to be quoted, which makes the first word differ.
    if (first == "scene") {
        int index = -1;
        auto r = FromChars(after.data(), after.data() + after.size(), index);
        if (after.empty() || r.ec != std::errc() || r.ptr != after.data() + after.size())
            throw CommandError("expect scene needs a scene index, got \"" + std::string(after) + "\"");
        const Scene& scene = engine_.CurrentScene();
        if (scene.buildIndex != index)
            throw CommandError("expected scene " + std::to_string(index) + ", but scene " +
                               std::to_string(scene.buildIndex) + " " + scene.name + " is playing");
        return;
    }
    auto [targetText, expected] = SplitTargetAndValue(rest);
    FieldTarget target = ResolveField(targetText);
    if (expected.empty()) throw CommandError("expect " + std::string(targetText) + " needs a value");
    const std::string actual = OneLine(target.field->toString(*target.component));
    // Compares text with text, so a field that prints as 1 is not matched by 1.0. Quotes around
    // the expected value are dropped, which allows a value that begins or ends with a space.
    if (actual != Unquote(expected))
        throw CommandError("expected " + std::string(targetText) + " = " + std::string(Unquote(expected)) + ", got " +
                           actual);
}

void Console::Until(std::string_view rest) {
    // The last word is the time limit; before it, a field and the value awaited, as `expect` has them.
    std::string_view trimmed = Trim(rest);
    // Cutting at the last space lets the value hold spaces itself: `Button.interactable true 5`
    // gives the limit "5", and "Button.interactable true" is split further below.
    auto space = trimmed.find_last_of(" \t");
    if (space == std::string_view::npos) throw CommandError("usage: until [PATH:]Type.field VALUE SECONDS");
    std::string_view limitText = trimmed.substr(space + 1);
    double seconds = -1;
    auto r = FromChars(limitText.data(), limitText.data() + limitText.size(), seconds);
    if (r.ec != std::errc() || r.ptr != limitText.data() + limitText.size() || !std::isfinite(seconds) || seconds < 0)
        throw CommandError("until SECONDS must be a time of 0 or more, got \"" + std::string(limitText) + "\"");
    auto [targetText, expected] = SplitTargetAndValue(Trim(trimmed.substr(0, space)));
    if (expected.empty()) throw CommandError("until " + std::string(targetText) + " needs a value");
    const std::string wanted(Unquote(expected));
    // Rounded as in Seconds, so both commands turn the same time into the same number of frames.
    const long limit = static_cast<long>(std::ceil(seconds / engine_.Config().frameDelta - 1e-9));
    std::string actual;
    // Looks before it steps: a value already present costs no frame, and a limit of 0 s looks
    // once. With a limit of 30 frames it steps at most 30 times and looks up to 31 times, so a
    // value that arrives in the last frame still counts. If the object or component is gone by
    // then, ResolveField throws and the wait fails.
    for (long frame = 0;; ++frame) {
        // Found again each frame: the scene may change under the wait.
        FieldTarget target = ResolveField(targetText);
        actual = OneLine(target.field->toString(*target.component));
        if (actual == wanted) return;
        if (frame >= limit || QuitRequested()) break;
        StepFrames(1);
    }
    throw CommandError("until " + std::string(targetText) + " = " + wanted + ": still " + actual + " after " +
                       std::string(limitText) + " s");
}

void Console::Milestone(std::string_view rest) {
    if (rest.empty()) throw CommandError("milestone needs a text");
    out_ << "milestone: " << OneLine(rest) << " (frame " << engine_.time.frameCount << ", "
         << FormatSeconds(engine_.time.time) << " s)\n";
}

// The result points at a live component of the current scene and should be used before another
// frame is stepped. That is why Until resolves its target anew on each round and does not keep the
// first result.
Console::FieldTarget Console::ResolveField(std::string_view target) {
    if (target.empty()) throw CommandError("expected [PATH:]Type.field");
    auto colon = target.rfind(':');
    std::string_view path = colon == std::string_view::npos ? std::string_view{} : target.substr(0, colon);
    std::string_view member = colon == std::string_view::npos ? target : target.substr(colon + 1);
    // Without this check ":Button.x" would have an empty path, be taken for a target without one,
    // and quietly act on the first active Button.
    if (colon != std::string_view::npos && path.empty()) throw CommandError("an empty object path before ':'");
    auto [typeName, fieldName] = SplitMember(member, "field");
    const ComponentTypeInfo& type = TypeNamed(typeName);
    const FieldInfo* field = type.FindField(fieldName);
    if (!field) throw CommandError(typeName + " has no field \"" + fieldName + "\"");
    // The two ways differ in reach: FirstActive passes over inactive objects, whereas ObjectAt and
    // ComponentOn make no such test. To read or set a field of an inactive object, give its path.
    Component& component = path.empty() ? FirstActive(type) : ComponentOn(ObjectAt(path), type);
    return {&component, field, typeName, fieldName};
}

// Turns a failed lookup into a CommandError, so callers get a reference and need no null check of
// their own.
GameObject& Console::ObjectAt(std::string_view path) {
    GameObject* object = engine_.CurrentScene().Find(path);
    if (!object) throw CommandError("no object at path \"" + std::string(path) + "\"");
    return *object;
}

// Goes by the order of the scene's object list, so with several candidates the earliest one wins.
// Only the object's state is tested; a component that is switched off on an active object is still
// returned.
Component& Console::FirstActive(const ComponentTypeInfo& type) {
    for (auto& object : engine_.CurrentScene().Objects()) {
        if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
        for (auto& c : object->Components())
            if (c->Type() == &type) return *c;
    }
    throw CommandError("no active " + type.name + " in the scene");
}

// Wants exactly this type entry, and returns the first match when the object carries several
// components of the type.
Component& Console::ComponentOn(GameObject& object, const ComponentTypeInfo& type) {
    for (auto& c : object.Components())
        if (c->Type() == &type) return *c;
    throw CommandError("object \"" + object.Path() + "\" has no " + type.name);
}

}  // namespace dh
