/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, and holds the
 * help text. ArgumentReader splits each argument into an option and perhaps a glued value; the
 * loop in ParseCommandLine picks the branch for the option, which then asks the reader for a value
 * or insists that there is none. Rules that tie two options together are checked after the loop,
 * so they hold in whatever order the arguments came. What is refused leaves as a UsageError, and
 * the caller then gets no half-filled CommandLine.
 */
#include "app/console/CommandLine.h"

#include <cmath>
#include <optional>

#include "engine/core/CharConv.h"

namespace dh {

namespace {

// The parse must end exactly at the end of the text. "12" gives 12, but "12x" stops early and
// gives nullopt, as an empty text does.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    auto r = FromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Walks the arguments; an option's value is either glued on with '=' or the next argument.
class ArgumentReader {
public:
    // Keeps a reference to the caller's vector, which must outlive the reader.
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    // Stores the option and its glued value for the other methods to read, so it has to return
    // true before Option or Value is called.
    bool Next() {
        if (index_ >= args_.size()) return false;
        const std::string& arg = args_[index_++];
        auto eq = arg.find('=');
        // Splits at the first '=' and just for arguments with two dashes: "--seed=7" becomes
        // "--seed" and "7", and "--scene-file=a=b" keeps "a=b" as its value. "-e=x" stays whole
        // and is later refused as an unknown option.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            option_ = arg.substr(0, eq);
            glued_ = arg.substr(eq + 1);
        } else {
            option_ = arg;
            // Without the reset, Value would hand the last glued value to this option: after
            // "--seed=7", a following "-e" would get "7" as its command.
            glued_.reset();
        }
        return true;
    }
    const std::string& Option() const { return option_; }
    bool HasGluedValue() const { return glued_.has_value(); }

    // A separate value is consumed here, so Next does not meet it as an option. It is taken
    // whatever it looks like: in "--scene --headless" the second word becomes the scene's value,
    // and the number check refuses it. Call this once per option, since a second call would
    // swallow another argument.
    std::string Value() {
        if (glued_) return *glued_;
        if (index_ >= args_.size()) throw UsageError(option_ + " needs a value");
        return args_[index_++];
    }

private:
    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
    std::string option_;
    std::optional<std::string> glued_;
};

}  // namespace

// A repeated option replaces its earlier value, while -e and --script add to one shared list so
// that their order relative to each other is kept.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // Index 0 is both the default and a valid choice, so the index alone cannot show that --scene
    // was given; this lets "--scene 0 --scene-file F" be refused.
    bool sceneIndexGiven = false;
    ArgumentReader reader(args);
    while (reader.Next()) {
        const std::string option = reader.Option();
        // Refuses "--headless=no", which would otherwise switch the option on and ignore the "no".
        auto flag = [&](bool& target) {
            if (reader.HasGluedValue()) throw UsageError(option + " takes no value");
            target = true;
        };
        if (option == "--help" || option == "-h") {
            flag(line.help);
        } else if (option == "--list-types") {
            flag(line.listTypes);
        } else if (option == "--check-scene") {
            line.checkScene = reader.Value();
        } else if (option == "--headless") {
            flag(line.headless);
        } else if (option == "--scene") {
            std::string v = reader.Value();
            auto n = ParseNumber<int>(v);
            // A negative number parses well as an int, hence the second test. There is no upper
            // limit here, because the number of scenes is not known at this point.
            if (!n || *n < 0) throw UsageError("--scene expects a scene index (0 or more), got \"" + v + "\"");
            line.sceneIndex = *n;
            sceneIndexGiven = true;
        } else if (option == "--scene-file") {
            line.sceneFile = reader.Value();
            // Value only promises that something was given, and "--scene-file=" gives an empty
            // text. An empty sceneFile stands for "not given" in the check after the loop, so it
            // must not get through as a choice.
            if (line.sceneFile.empty()) throw UsageError("--scene-file needs a file name");
        } else if (option == "--scene-dir") {
            line.sceneDir = reader.Value();
            if (line.sceneDir.empty()) throw UsageError("--scene-dir needs a directory");
        } else if (option == "--data-dir") {
            line.dataDir = reader.Value();
            if (line.dataDir.empty()) throw UsageError("--data-dir needs a directory");
        } else if (option == "--seed") {
            std::string v = reader.Value();
            // The limits named in the message are those of uint32_t, so the parse does the range
            // check and no further test is needed.
            auto n = ParseNumber<uint32_t>(v);
            if (!n) throw UsageError("--seed expects a whole number from 0 to 4294967295, got \"" + v + "\"");
            line.seed = *n;
        } else if (option == "--frame-delta") {
            std::string v = reader.Value();
            auto d = ParseNumber<double>(v);
            // The finite test must stay beside the sign test: a NaN compares false with
            // everything, so "*d <= 0" alone would let it pass.
            if (!d || !std::isfinite(*d) || *d <= 0)
                throw UsageError("--frame-delta expects seconds greater than 0, got \"" + v + "\"");
            line.frameDelta = *d;
        } else if (option == "--screenshot") {
            line.screenshot = reader.Value();
            if (line.screenshot.empty()) throw UsageError("--screenshot needs a file name");
        } else if (option == "--frames") {
            std::string v = reader.Value();
            auto n = ParseNumber<int>(v);
            // Zero is refused because frames == 0 is how the result says that the option was
            // absent.
            if (!n || *n < 1) throw UsageError("--frames expects a number of frames (1 or more), got \"" + v + "\"");
            line.frames = *n;
        } else if (option == "--stop-at-error") {
            flag(line.stopAtError);
        } else if (option == "-e") {
            // The text is stored as it stands. Neither commands nor script files are looked at
            // while parsing, so a mistake in them does not show up here.
            line.commands.push_back({CommandSource::Kind::Command, reader.Value()});
        } else if (option == "--script") {
            line.commands.push_back({CommandSource::Kind::ScriptFile, reader.Value()});
        } else if (!option.empty() && option[0] == '-') {
            throw UsageError("unknown option " + option);
        } else {
            // An empty argument ends up here too, and the quotes in the message make it visible.
            throw UsageError("unexpected argument \"" + option + "\"");
        }
    }
    // A filled sceneFile is proof enough that --scene-file was given, since an empty name was
    // refused above.
    if (sceneIndexGiven && !line.sceneFile.empty()) throw UsageError("give --scene or --scene-file, not both");
    // Has to wait until the loop is done: --headless may come before or after the options it
    // conflicts with.
    if (line.headless && (!line.screenshot.empty() || line.frames > 0))
        throw UsageError("--screenshot and --frames need the game window; leave out --headless");
    return line;
}

// The text is written by hand, not drawn from the parser or the console, so a change to an option,
// a default or a command must be made here as well. The pieces join into one literal, and each
// line has to bring its own newline.
std::string Usage() {
    return "usage: darkhouse --headless [options]\n"
           "       darkhouse [options] [--screenshot FILE] [--frames N]\n"
           "       darkhouse --list-types\n"
           "       darkhouse --check-scene FILE|all\n"
           "       darkhouse --help\n"
           "\n"
           "Without --headless the game opens its window and plays in real time; with --headless it\n"
           "runs without a window, steps fixed frames and executes console commands. In the window the\n"
           "commands run first, then the game plays on (or stops after --frames).\n"
           "\n"
           "options:\n"
           "  --scene N          start in scene N of scenes.json (default 0)\n"
           "  --scene-file FILE  start in the scene of FILE instead\n"
           "  --scene-dir DIR    where scenes.json, the scenes and the assets live\n"
           "  --data-dir DIR     the persistent-data directory (saves, preferences); default: a new\n"
           "                     temporary one headless, the player's own in the window\n"
           "                     ($XDG_DATA_HOME/darkhouse, else ~/.local/share/darkhouse)\n"
           "  --seed N           seed of the game's random numbers (default 0)\n"
           "  --frame-delta S    seconds per frame (default 1/60)\n"
           "  -e CMD             run a console command (repeatable)\n"
           "  --script FILE      run the commands of FILE, one a line; '#' starts a comment line\n"
           "  --stop-at-error    end the commands at the first that fails (the exit code says so)\n"
           "  --screenshot FILE  window: after the commands, render the frames of --frames (default 1)\n"
           "                     and write the last one to FILE as a PNG, then exit\n"
           "  --frames N         window: render N frames after the commands, then exit\n"
           "  --list-types       print every component type, its fields and operations as JSON\n"
           "  --check-scene F    check scene file F (or \"all\": scenes.json and dev/) and print each\n"
           "                     error and warning with file, object path and field; fails on errors\n"
           "\n"
           "commands:\n"
           "  frames N                      step N frames\n"
           "  seconds S                     step ceil(S / frame delta) frames\n"
           "  call Type.Operation [ARG]     invoke an operation on the first active component of Type\n"
           "  press PATH                    run the wiring of the button at PATH\n"
           "  get [PATH:]Type.field         print a field\n"
           "  set [PATH:]Type.field VALUE   set a field; VALUE is JSON, or else taken as a string\n"
           "  active PATH                   print whether the object at PATH is active itself\n"
           "  scene                         print the current scene's index and name\n"
           "  log                           print the log lines written since the last `log`\n"
           "  expect [PATH:]Type.field VALUE  fail unless the field prints as VALUE\n"
           "  expect scene N                fail unless scene N is the current one\n"
           "  until [PATH:]Type.field VALUE S  step frames until the field prints as VALUE,\n"
           "                                at most S seconds (a door heard breaking)\n"
           "  milestone TEXT                print TEXT with the frame count and the game time\n"
           "  walkto PATH [RADIUS]          walk there with the joystick along the navigation mesh\n"
           "  lookat PATH                   turn the view to the object with drags on the look area\n"
           "  tap PATH                      tap the shown button at PATH through the pointer\n"
           "  waitfor PATH active|inactive S  step frames until the object is so, at most S seconds\n"
           "  closead [S]                   close a full-screen advertisement at its close control\n"
           "                                (waits at most S seconds for it, default 10)\n"
           "  include FILE                  in a script: run FILE, relative to the script's folder\n"
           "  screenshot FILE               window: write the current picture to FILE as a PNG\n"
           "\n"
           "A PATH with spaces may be written as is, or quoted: set \"Canvas/Save Button:Button.interactable\" false\n";
}

}  // namespace dh
