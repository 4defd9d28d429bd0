#include "app/console/Runner.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "app/console/CommandText.h"
#include "app/console/Console.h"
#include "app/console/SceneCheck.h"
#include "app/console/TypeListing.h"

namespace dh {

namespace {

// The data directory of a run that was given none: made fresh, so that a headless run never
// touches the player's saves, and removed when the run ends.
class ScratchDataDirectory {
public:
    ScratchDataDirectory() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "darkhouse-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDataDirectory() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;

    // Empty when it could not be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// How deep `include` may nest: far more than a route needs, and it stops a script including itself.
constexpr int kMaxIncludeDepth = 16;

// What the lines of the commands run so far share: the window's picture taker, whether the run
// ends at the first failed command, and whether it has failed.
struct ScriptRun {
    Console& console;
    const ScreenshotTaker& screenshot;
    bool stopAtError = false;
    bool failed = false;

    bool Done() const { return console.QuitRequested() || (stopAtError && failed); }
};

bool RunScript(ScriptRun& run, const std::filesystem::path& file, int depth);

// The `screenshot FILE` command belongs to the window, not to the console: the console knows
// nothing of pictures; `include FILE` belongs to the scripts, whose folder its path is relative to.
// Other lines go to the console.
bool ExecuteLine(ScriptRun& run, std::string_view line, const std::filesystem::path& scriptFolder, int depth) {
    Console& console = run.console;
    auto [command, argument] = commandtext::SplitWord(commandtext::Trim(line));
    if (command == "include") {
        std::string file(commandtext::Unquote(argument));
        if (file.empty()) {
            console.PrintError("usage: include FILE");
            return false;
        }
        if (depth >= kMaxIncludeDepth) {
            console.PrintError("include " + file + ": scripts nest deeper than " + std::to_string(kMaxIncludeDepth) +
                               " (does a script include itself?)");
            return false;
        }
        return RunScript(run, scriptFolder / file, depth + 1);
    }
    if (command != "screenshot") return console.Execute(line);
    std::string file(commandtext::Unquote(argument));
    if (file.empty()) {
        console.PrintError("usage: screenshot FILE");
        return false;
    }
    if (!run.screenshot) {
        console.PrintError("screenshot needs the game window; run without --headless");
        return false;
    }
    std::string error = run.screenshot(file);
    if (!error.empty()) {
        console.PrintError(error);
        return false;
    }
    return true;
}

// Runs a script's lines; false when one failed or the script cannot be read.
bool RunScript(ScriptRun& run, const std::filesystem::path& file, int depth) {
    std::ifstream in(file);
    if (!in) {
        run.console.PrintError("cannot read the script \"" + file.string() + "\"");
        return false;
    }
    bool ok = true;
    std::string line;
    while (!run.Done() && std::getline(in, line)) {
        if (ExecuteLine(run, line, file.parent_path(), depth)) continue;
        ok = false;
        run.failed = true;
    }
    return ok;
}

}  // namespace

EngineConfig EngineConfigOf(const CommandLine& options) {
    EngineConfig config;
    config.sceneDir = options.sceneDir;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.frameDelta = options.frameDelta;
    return config;
}

bool LoadStartScene(Engine& engine, Console& console, const CommandLine& options) {
    bool ok = options.sceneFile.empty() ? engine.LoadNow(options.sceneIndex) : engine.LoadFileNow(options.sceneFile);
    if (!ok) console.PrintError("scene not loaded: " + engine.LastLoadError());
    console.PrintNewErrors();
    return ok;
}

bool RunCommands(Console& console, const std::vector<CommandSource>& commands, const ScreenshotTaker& screenshot,
                 bool stopAtError) {
    ScriptRun run{console, screenshot, stopAtError};
    for (const CommandSource& source : commands) {
        if (run.Done()) break;
        bool done = source.kind == CommandSource::Kind::Command ? ExecuteLine(run, source.text, {}, 0)
                                                                : RunScript(run, source.text, 0);
        if (!done) run.failed = true;
    }
    return !run.failed;
}

int RunHeadless(const CommandLine& options, std::ostream& out) {
    // Declared before the engine, so that it outlives the engine's last write of the preferences.
    std::unique_ptr<ScratchDataDirectory> scratch;
    EngineConfig config = EngineConfigOf(options);
    if (config.dataDir.empty()) {
        scratch = std::make_unique<ScratchDataDirectory>();
        if (scratch->Path().empty()) {
            out << "error: cannot make a temporary data directory\n";
            return kExitFailed;
        }
        config.dataDir = scratch->Path();
    }

    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>(config);
    } catch (const std::exception& e) {
        out << "error: " << e.what() << '\n';
        return kExitFailed;
    }

    Console console(*engine, out);
    bool ok = LoadStartScene(*engine, console, options);

    ok = RunCommands(console, options.commands, {}, options.stopAtError) && ok;
    out.flush();
    return ok ? kExitOk : kExitFailed;
}

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const WindowRunner& window) {
    CommandLine options;
    try {
        options = ParseCommandLine(args);
    } catch (const UsageError& e) {
        err << "darkhouse: " << e.what() << "\n\n" << Usage();
        return kExitUsage;
    }
    if (options.help) {
        out << Usage();
        return kExitOk;
    }
    if (options.listTypes) {
        out << TypeListing().dump(2) << '\n';
        return kExitOk;
    }
    if (!options.checkScene.empty()) return RunSceneCheck(options.checkScene, options.sceneDir, out) ? kExitFailed : kExitOk;
    if (!options.headless && window) return window(options, out, err);
    if (!options.headless) {
        err << "darkhouse: this program has no game window; run the game headless:\n"
               "  darkhouse --headless [--scene N] [-e COMMAND]... [--script FILE]\n"
               "(darkhouse --help lists every option and command)\n";
        return kExitUsage;
    }
    return RunHeadless(options, out);
}

}  // namespace dh
