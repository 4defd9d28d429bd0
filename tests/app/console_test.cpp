/*
 * Tests the text console from single commands up to the built program. A probe component with
 * fields and operations of several kinds is registered for the purpose and placed in a small
 * scene, which is written to a temporary directory for each test. Most tests put commands into the
 * options, run them through RunHeadless and compare the printed lines and the exit code. Others
 * hold an engine and a console themselves, to see each command's return value, the frame count or
 * the error count. The last tests check the type listing and start the real binary through a
 * shell.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/console/CommandLine.h"
#include "app/console/Console.h"
#include "app/console/Runner.h"
#include "app/console/TypeListing.h"
#include "engine/TempDirectory.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"
#include "tests/app/ConsoleLines.h"

namespace dh {
namespace {

// A component made for driving through the console: a field of each common kind and an
// operation of each argument kind.
class TestConsoleProbe : public Component {
public:
    int count = 0;
    float speed = 1.5f;
    std::string label;
    Ref<GameObject> target;
    int updates = 0;
    int quitAtUpdate = 0;
    bool failInUpdate = false;

    // Counts before it does anything else, so an update that throws is still counted. With
    // `quitAtUpdate` at 5 the fifth update asks to quit; 0 turns this off.
    void Update() override {
        ++updates;
        if (failInUpdate) throw std::runtime_error("update failed");
        if (quitAtUpdate > 0 && updates >= quitAtUpdate) Application::Quit();
    }
    void Add(int n) { count += n; }
    void Scale(float factor) { speed *= factor; }
    // Leaves a trace in both the field and the log, so a test can check the argument and the `log`
    // command together.
    void Rename(const std::string& name) {
        label = name;
        Log::Write("renamed to " + name);
    }
    void Explode() { throw std::runtime_error("boom"); }
    void Leave() { Application::Quit(); }
    // Makes two engine settings visible in the log: the data directory, and a random number that
    // depends on the seed.
    void Report() {
        Log::Write("data " + Application::PersistentDataPath());
        Log::Write("roll " + std::to_string(Random::Range(0, 1000000)));
    }
};

// Constructing this object before main makes the type known by name to scenes, the console and the
// type listing. The listing test expects the fields and operations in the order given here, so a
// change here has to be made there as well.
const ComponentType<TestConsoleProbe> testConsoleProbeType{
    "TestConsoleProbe",
    {Field("count", &TestConsoleProbe::count), Field("speed", &TestConsoleProbe::speed),
     Field("label", &TestConsoleProbe::label), Field("target", &TestConsoleProbe::target),
     Field("updates", &TestConsoleProbe::updates), Field("quitAtUpdate", &TestConsoleProbe::quitAtUpdate),
     Field("failInUpdate", &TestConsoleProbe::failInUpdate)},
    {Operation("Add", &TestConsoleProbe::Add), Operation("Scale", &TestConsoleProbe::Scale),
     Operation("Rename", &TestConsoleProbe::Rename), Operation("Explode", &TestConsoleProbe::Explode),
     Operation("Leave", &TestConsoleProbe::Leave), Operation("Report", &TestConsoleProbe::Report)}};

// The inactive probe comes first, so that commands without a path must skip it.
const char* kProbeScene = R"({"name": "consoleTest", "objects": [
  {"name": "Hidden", "active": false, "components": [{"type": "TestConsoleProbe", "count": 9}]},
  {"name": "Probe", "components": [{"type": "TestConsoleProbe", "count": 3, "label": "first"}]},
  {"name": "Canvas", "children": [
    {"name": "Save Button", "components": [{"type": "Button", "onClick": [
      {"target": "Probe", "component": "TestConsoleProbe", "operation": "Add", "arg": 5}]}]},
    {"name": "Fail Button", "components": [{"type": "Button", "onClick": [
      {"target": "Probe", "component": "TestConsoleProbe", "operation": "Explode"}]}]}]},
  {"name": "Other", "components": [{"type": "TestConsoleProbe", "target": "Probe"}]}
]})";

// The temporary stream closes at the end of the statement, so the text is on disk before anyone
// opens the file. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

struct RunResult {
    int code;
    std::vector<std::string> lines;
};

class ConsoleTest : public ::testing::Test {
protected:
    // A test may change `options` before a run, and the change holds for its later runs too.
    void SetUp() override {
        WriteFile(sceneFile, kProbeScene);
        options.headless = true;
        options.sceneFile = sceneFile;
        options.sceneDir = dir.Path("");
        options.dataDir = dir.Path("data");
    }

    // Each call loads the scene anew, so the probe starts again at count 3. What carries over
    // between runs of one test is `options` and the temporary directory.
    RunResult Run() {
        std::ostringstream out;
        int code = RunHeadless(options, out);
        return {code, test::SplitLines(out.str())};
    }
    // Replaces the whole command list, including any script files a test had put there.
    RunResult Run(const std::vector<std::string>& commands) {
        options.commands.clear();
        for (const auto& c : commands) options.commands.push_back({CommandSource::Kind::Command, c});
        return Run();
    }

    // Declared first because `sceneFile` is initialised from it.
    test::TempDirectory dir;
    const std::string sceneFile = dir.Path("probe.json");
    CommandLine options;
};

// The probe scene in an engine of the test's own with a console over it, for commands one by one.
struct ProbeConsole {
    ProbeConsole(const test::TempDirectory& dir, const std::string& scene)
        : engine(ConfigIn(dir)), console(engine, out), loaded(engine.LoadFileNow(scene)) {}
    // Static, since it is called to initialise the first member, when no other member exists yet.
    static EngineConfig ConfigIn(const test::TempDirectory& dir) {
        EngineConfig config;
        config.sceneDir = dir.Path("");
        config.dataDir = dir.Path("data");
        return config;
    }
    // The order of these members matters: the console is given the engine and the stream and must
    // come after both, and `loaded` comes last because its initialiser loads the scene into the
    // engine. The tests also unpack the struct by position.
    Engine engine;
    std::ostringstream out;
    Console console;
    bool loaded;
};

struct CommandCase {
    std::vector<std::string> commands;
    std::vector<std::string> output;
};

// Each case is a complete run that must print exactly these lines and exit with success. In the
// stepping case three frames give 3 updates, 0.5 s at 1/60 adds 30 to make 33, and 0.001 s rounds
// up to one frame for 34, while `frames 0` and `seconds 0` add none.
TEST_F(ConsoleTest, CommandsPrintTheirResults) {
    // A type without a path means the first active probe, whose count is 3; the Hidden one, at 9,
    // needs its path. Paths containing spaces work with or without quotes. The value 42 in quotes
    // sets a string and without them an int.
    const std::vector<CommandCase> cases = {
        {{"get TestConsoleProbe.count"}, {"TestConsoleProbe.count = 3"}},
        {{"get Hidden:TestConsoleProbe.count"}, {"TestConsoleProbe.count = 9"}},
        {{"get Other:TestConsoleProbe.target"}, {"TestConsoleProbe.target = Probe"}},
        {{"set TestConsoleProbe.label hello world", "get TestConsoleProbe.label"},
         {"TestConsoleProbe.label = hello world"}},
        {{"set TestConsoleProbe.label \"42\"", "set TestConsoleProbe.count 42", "get TestConsoleProbe.label",
          "get TestConsoleProbe.count"},
         {"TestConsoleProbe.label = 42", "TestConsoleProbe.count = 42"}},
        {{"set TestConsoleProbe.target Canvas/Save Button", "get TestConsoleProbe.target"},
         {"TestConsoleProbe.target = Canvas/Save Button"}},
        {{"set Other:TestConsoleProbe.target null", "get Other:TestConsoleProbe.target"},
         {"TestConsoleProbe.target = null"}},
        {{"set Canvas/Save Button:Button.interactable false", "get \"Canvas/Save Button:Button.interactable\""},
         {"Button.interactable = false"}},
        {{"set \"Hidden:TestConsoleProbe.count\" 1", "get Hidden:TestConsoleProbe.count", "get TestConsoleProbe.count"},
         {"TestConsoleProbe.count = 1", "TestConsoleProbe.count = 3"}},
        {{"call TestConsoleProbe.Add 4", "call TestConsoleProbe.Scale 2", "get TestConsoleProbe.count",
          "get TestConsoleProbe.speed"},
         {"TestConsoleProbe.count = 7", "TestConsoleProbe.speed = 3"}},
        {{"call TestConsoleProbe.Rename Dr Who", "log", "log", "get TestConsoleProbe.label"},
         {"renamed to Dr Who", "TestConsoleProbe.label = Dr Who"}},
        {{"press Canvas/Save Button", "get TestConsoleProbe.count"}, {"TestConsoleProbe.count = 8"}},
        {{"active Hidden", "active Canvas/Save Button"}, {"Hidden active=false", "Canvas/Save Button active=true"}},
        {{"scene"}, {"scene -1 consoleTest"}},
        {{"frames 3", "get TestConsoleProbe.updates", "seconds 0.5", "get TestConsoleProbe.updates",
          "seconds 0.001", "frames 0", "seconds 0", "get TestConsoleProbe.updates"},
         {"TestConsoleProbe.updates = 3", "TestConsoleProbe.updates = 33", "TestConsoleProbe.updates = 34"}},
        {{"  # a comment", "", "get TestConsoleProbe.count  "}, {"TestConsoleProbe.count = 3"}},
        // A passed expectation prints nothing; a milestone says when it was reached.
        {{"expect TestConsoleProbe.count 3", "expect Canvas/Save Button:Button.interactable true",
          "expect TestConsoleProbe.label \"first\"", "expect scene -1"},
         {}},
        // A wait for a field's value steps frames until it prints so, and none when it already does.
        {{"until TestConsoleProbe.updates 12 1", "get TestConsoleProbe.updates", "until TestConsoleProbe.count 3 0",
          "get TestConsoleProbe.updates"},
         {"TestConsoleProbe.updates = 12", "TestConsoleProbe.updates = 12"}},
        {{"milestone start", "frames 30", "milestone half a second in"},
         {"milestone: start (frame 0, 0.0 s)", "milestone: half a second in (frame 30, 0.5 s)"}},
        // Quitting ends the run: no further frames, no further commands.
        {{"set TestConsoleProbe.quitAtUpdate 5", "frames 100", "get TestConsoleProbe.updates"}, {}},
        {{"call TestConsoleProbe.Leave", "get TestConsoleProbe.count"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands.front());
        RunResult r = Run(c.commands);
        EXPECT_EQ(r.lines, c.output);
        EXPECT_EQ(r.code, kExitOk);
    }
}

TEST_F(ConsoleTest, AFailingCommandPrintsOneErrorLineAndTheRunGoesOnButFails) {
    // Each message is a part of the error line, not the whole. The `until` case shows the
    // arithmetic: 0.5 s is 30 frames, so the update count is still 30 when the wait for 100 gives
    // up.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"get Nope.count", "unknown component type \"Nope\""},
        {"get TestConsoleProbe.nope", "TestConsoleProbe has no field \"nope\""},
        {"get TestConsoleProbe", "expected Type.field"},
        {"call TestConsoleProbe.Nope", "TestConsoleProbe has no operation \"Nope\""},
        {"get Missing:TestConsoleProbe.count", "no object at path \"Missing\""},
        {"press Missing", "no object at path \"Missing\""},
        {"press Probe", "object \"Probe\" has no Button"},
        {"get Canvas:TestConsoleProbe.count", "object \"Canvas\" has no TestConsoleProbe"},
        {"get Text.text", "no active Text"},
        {"call TestConsoleProbe.Add many", "many"},
        {"call TestConsoleProbe.Add", "whole number"},
        {"call TestConsoleProbe.Explode now", "takes no argument"},
        {"set TestConsoleProbe.count 1.5", "TestConsoleProbe.count: expected a whole number"},
        {"set TestConsoleProbe.count", "needs a value"},
        {"set TestConsoleProbe.target Nowhere", "no object at path \"Nowhere\""},
        {"frames -1", "frames expects"},
        {"frames two", "frames expects"},
        {"seconds soon", "seconds expects"},
        {"scene 2", "takes no argument"},
        {"expect TestConsoleProbe.count 4", "expected TestConsoleProbe.count = 4, got 3"},
        {"expect TestConsoleProbe.count", "needs a value"},
        {"expect scene 2", "expected scene 2, but scene -1 consoleTest is playing"},
        {"expect scene two", "expect scene needs a scene index"},
        {"milestone", "milestone needs a text"},
        {"until TestConsoleProbe.updates 100 0.5", "until TestConsoleProbe.updates = 100: still 30 after 0.5 s"},
        {"until TestConsoleProbe.count 3 soon", "until SECONDS must be a time"},
        {"until TestConsoleProbe.count 3", "needs a value"},
        {"dance", "unknown command \"dance\""},
    };
    for (const auto& [command, message] : cases) {
        SCOPED_TRACE(command);
        // The `get` after the bad command shows two things at once: the run went on, and the count
        // is still 3.
        RunResult r = Run({command, "get TestConsoleProbe.count"});
        ASSERT_EQ(r.lines.size(), 2u) << ::testing::PrintToString(r.lines);
        EXPECT_THAT(r.lines[0], ::testing::StartsWith("error: "));
        EXPECT_THAT(r.lines[0], ::testing::HasSubstr(message));
        EXPECT_EQ(r.lines[1], "TestConsoleProbe.count = 3");  // a failed set leaves the field alone
        EXPECT_EQ(r.code, kExitFailed);
    }
}

TEST_F(ConsoleTest, ComponentErrorsArePrintedOnceAsTheyAppearAndAreInTheLog) {
    // Three failing frames raise the same error three times but print it once. Each message
    // appears twice in the result because `log` repeats at the end what was printed as it
    // happened.
    RunResult r = Run({"call TestConsoleProbe.Explode", "set TestConsoleProbe.failInUpdate true", "frames 3", "log"});
    const std::string exploded = "error: TestConsoleProbe on Probe (Explode): boom";
    const std::string updateFailed = "error: TestConsoleProbe on Probe (Update): update failed";
    EXPECT_EQ(r.lines, (std::vector<std::string>{exploded, updateFailed, exploded, updateFailed}));
    // A script whose operations fail does not report success.
    EXPECT_EQ(r.code, kExitFailed);
}

TEST_F(ConsoleTest, EveryCommandThatRaisesAComponentErrorFailsEvenWhenItIsPrintedAlready) {
    ProbeConsole probe(dir, sceneFile);
    ASSERT_TRUE(probe.loaded);
    // Binds to the members by position, so the names must follow the order of declaration in
    // ProbeConsole.
    auto& [engine, out, console, loaded] = probe;
    // The flag is what Execute must return. Success is judged by the errors a command raises, not
    // by what it prints, so a repeated error that prints nothing still returns false, and clearing
    // `failInUpdate` makes frames succeed again.
    const std::vector<std::pair<std::string, bool>> commands = {
        {"call TestConsoleProbe.Explode", false},
        {"call TestConsoleProbe.Explode", false},  // the same error again: not printed, still a failure
        {"press Canvas/Fail Button", false},       // a button's operation fails the press
        {"press Canvas/Save Button", true},
        {"frames 2", true},
        {"set TestConsoleProbe.failInUpdate true", true},
        {"frames 2", false},
        {"frames 1", false},
        {"set TestConsoleProbe.failInUpdate false", true},
        {"frames 1", true},
    };
    for (const auto& [command, ok] : commands) EXPECT_EQ(console.Execute(command), ok) << command;
    EXPECT_EQ(test::SplitLines(out.str()),
              (std::vector<std::string>{"error: TestConsoleProbe on Probe (Explode): boom",
                                        "error: TestConsoleProbe on Probe (Update): update failed"}));
    // 2 calls + 1 press + 3 frames (2, then 1) = 6 errors, although only two different lines were
    // printed.
    EXPECT_EQ(engine.ErrorCount(), 6u) << "two calls, one press, three failed updates";

    // The same rule over a whole run: the good press adds 5 to make 8, the bad one prints its
    // error, and the last command still runs, but the exit code reports the failure.
    options.commands = {{CommandSource::Kind::Command, "press Canvas/Save Button"},
                        {CommandSource::Kind::Command, "press Canvas/Fail Button"},
                        {CommandSource::Kind::Command, "get TestConsoleProbe.count"}};
    RunResult r = Run();
    EXPECT_EQ(r.lines, (std::vector<std::string>{"error: TestConsoleProbe on Probe (Explode): boom",
                                                 "TestConsoleProbe.count = 8"}));
    EXPECT_EQ(r.code, kExitFailed);
}

TEST_F(ConsoleTest, QuitDuringFramesStopsTheFrameLoop) {
    ProbeConsole probe(dir, sceneFile);
    ASSERT_TRUE(probe.loaded);
    auto& [engine, out, console, loaded] = probe;
    EXPECT_TRUE(console.Execute("set TestConsoleProbe.quitAtUpdate 5"));
    // Being cut short by a quit is no failure: the command returns true although it stepped 5 of
    // its 100 frames.
    EXPECT_TRUE(console.Execute("frames 100"));
    EXPECT_TRUE(console.QuitRequested());
    EXPECT_EQ(engine.time.frameCount, 5);
}

// The window shows each frame a command steps, the hands' included, right after the engine's
// frame; a window closed meanwhile (a quit) ends the stepping as the game's own quit does.
TEST_F(ConsoleTest, EveryFrameACommandStepsIsHandedToTheWindow) {
    ProbeConsole probe(dir, sceneFile);
    ASSERT_TRUE(probe.loaded);
    auto& [engine, out, console, loaded] = probe;
    std::vector<long> shown;
    // The seventh call asks to quit from within the callback, which must stop the stepping before
    // frame 8.
    console.SetAfterFrame([&] {
        shown.push_back(engine.time.frameCount);
        if (shown.size() == 7) engine.quitRequested = true;
    });
    EXPECT_TRUE(console.Execute("frames 3"));
    EXPECT_TRUE(console.Execute("seconds 0.05"));
    // 0.05 s at 1/60 is three frames, so the two commands show frames 1 to 6, each once and in
    // order.
    EXPECT_EQ(shown, (std::vector<long>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(console.Execute("frames 100"));
    EXPECT_EQ(engine.time.frameCount, 7);
}

TEST_F(ConsoleTest, StartSceneByIndexAndLoadFailures) {
    // An index counts from 0 into this list, so 1 is the probe scene and 0 names a file that was
    // not written.
    WriteFile(dir.Path("scenes.json"), R"({"scenes": ["missing.json", "probe.json"]})");
    // Cleared so that the index chooses the scene. A scene loaded from a file reports index -1;
    // here it must report its place in the list.
    options.sceneFile.clear();

    options.sceneIndex = 1;
    EXPECT_EQ(Run({"scene"}).lines, (std::vector<std::string>{"scene 1 consoleTest"}));

    // Two ways to fail: a listed file that does not exist, and an index beyond the two entries.
    const std::vector<std::pair<int, std::string>> failures = {{0, "missing.json"}, {5, "there is no scene 5"}};
    for (const auto& [index, message] : failures) {
        SCOPED_TRACE(index);
        options.sceneIndex = index;
        RunResult r = Run({"scene"});
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_THAT(r.lines[0], ::testing::StartsWith("error: scene not loaded: "));
        EXPECT_THAT(r.lines[0], ::testing::HasSubstr(message));
        // The commands are still run after a failed load, and `scene` then gives an error of its
        // own.
        EXPECT_EQ(r.lines[1], "error: no scene is loaded");
        EXPECT_EQ(r.code, kExitFailed);
    }
}

TEST_F(ConsoleTest, ScriptsAndCommandsRunInTheOrderGiven) {
    // The script mixes a comment, a blank line, leading spaces, a carriage return before the line
    // end and a command that is commented out. The count goes from 3 to 10, then 11, and the one
    // active `get` prints it.
    WriteFile(dir.Path("setup.txt"),
              "# give the probe a known count\n"
              "set TestConsoleProbe.count 10\n"
              "\n"
              "   call TestConsoleProbe.Add 1\r\n"
              "# get TestConsoleProbe.label\n"
              "get TestConsoleProbe.count\n");
    using K = CommandSource::Kind;
    // Commands before, between and after the scripts show the order: 3 at first, 11 from within
    // the script, 12 after one more Add. The absent script costs one error line and does not stop
    // what follows.
    options.commands = {{K::Command, "get TestConsoleProbe.count"},
                        {K::ScriptFile, dir.Path("setup.txt")},
                        {K::Command, "call TestConsoleProbe.Add 1"},
                        {K::ScriptFile, dir.Path("absent.txt")},
                        {K::Command, "get TestConsoleProbe.count"}};
    RunResult r = Run();
    EXPECT_EQ(r.lines, (std::vector<std::string>{"TestConsoleProbe.count = 3", "TestConsoleProbe.count = 11",
                                                 "error: cannot read the script \"" + dir.Path("absent.txt") + "\"",
                                                 "TestConsoleProbe.count = 12"}));
    EXPECT_EQ(r.code, kExitFailed);
}

// A route is a script of scripts: `include` runs another one relative to the including script's
// folder, and --stop-at-error ends the whole run at the first failed step, however deep.
TEST_F(ConsoleTest, ScriptsIncludeScriptsAndCanStopAtTheFirstFailure) {
    std::filesystem::create_directories(dir.Path("route/parts"));
    WriteFile(dir.Path("route/all.txt"), "include parts/one.txt\nget TestConsoleProbe.count\n");
    // The count goes from 3 to 4, so the expectation of 5 fails. The second Add brings it to 5
    // only if the script carries on.
    WriteFile(dir.Path("route/parts/one.txt"),
              "call TestConsoleProbe.Add 1\nexpect TestConsoleProbe.count 5\ncall TestConsoleProbe.Add 1\n");
    WriteFile(dir.Path("route/self.txt"), "include self.txt\n");
    using K = CommandSource::Kind;
    // Without stopping, 5 is printed twice: by the outer script after the include returns, and by
    // the command after the script.
    options.commands = {{K::ScriptFile, dir.Path("route/all.txt")}, {K::Command, "get TestConsoleProbe.count"}};
    RunResult r = Run();
    EXPECT_EQ(r.lines, (std::vector<std::string>{"error: expected TestConsoleProbe.count = 5, got 4",
                                                 "TestConsoleProbe.count = 5", "TestConsoleProbe.count = 5"}));
    EXPECT_EQ(r.code, kExitFailed);

    // Now the failure inside the included file ends that file, the script that included it and the
    // command after it, so the error is the single line left.
    options.stopAtError = true;
    r = Run();
    EXPECT_EQ(r.lines, (std::vector<std::string>{"error: expected TestConsoleProbe.count = 5, got 4"}));
    EXPECT_EQ(r.code, kExitFailed);

    // A script that includes itself must end at the nesting limit and not recurse without end.
    // Stopping at errors is still on, which leaves one line.
    options.commands = {{K::ScriptFile, dir.Path("route/self.txt")}};
    r = Run();
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_THAT(r.lines[0], ::testing::HasSubstr("scripts nest deeper than 16"));
}

TEST_F(ConsoleTest, SettingsReachTheEngine) {
    // 0.14 / 0.02 comes out a hair above 7 in doubles; it is still 7 frames.
    options.frameDelta = 0.02;
    options.seed = 7;
    RunResult first = Run({"seconds 0.14", "get TestConsoleProbe.updates", "call TestConsoleProbe.Report", "log"});
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines[0], "TestConsoleProbe.updates = 7");
    EXPECT_EQ(first.lines[1], "data " + dir.Path("data"));

    // Same seed, but without the seven frames stepped before. The roll must still match, so it
    // depends on the seed and not on the time played.
    RunResult again = Run({"call TestConsoleProbe.Report", "log"});
    options.seed = 8;
    RunResult otherSeed = Run({"call TestConsoleProbe.Report", "log"});
    EXPECT_EQ(again.lines.back(), first.lines.back());
    // The roll comes from a range of a million, so two seeds giving the same number by chance is
    // very unlikely.
    EXPECT_NE(otherSeed.lines.back(), first.lines.back());
}

TEST_F(ConsoleTest, WithoutADataDirectoryARunUsesAFreshTemporaryOne) {
    options.dataDir.clear();
    RunResult r = Run({"call TestConsoleProbe.Report", "log"});
    ASSERT_EQ(r.lines.size(), 2u);
    ASSERT_THAT(r.lines[0], ::testing::StartsWith("data "));
    // Drops the five characters of "data " to leave the path.
    std::filesystem::path used = r.lines[0].substr(5);
    EXPECT_EQ(used.parent_path(), std::filesystem::temp_directory_path());
    EXPECT_THAT(used.filename().string(), ::testing::StartsWith("darkhouse-"));
    EXPECT_FALSE(std::filesystem::exists(used));  // nothing is left behind
}

TEST(ConsoleTypeListing, ListsEveryTypeSortedWithFieldsAndOperations) {
    std::ostringstream out, err;
    // Runs in this process, which is why the probe type registered above appears in the listing
    // beside the engine's own types.
    ASSERT_EQ(RunProgram({"--list-types"}, out, err), kExitOk);
    auto listing = nlohmann::json::parse(out.str());
    const auto& types = listing.at("types");
    ASSERT_TRUE(types.is_array());
    std::vector<std::string> names;
    for (const auto& t : types) names.push_back(t.at("name"));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_THAT(names, ::testing::IsSupersetOf({"Button", "TestConsoleProbe"}));

    auto probe = std::find_if(types.begin(), types.end(), [](auto& t) { return t["name"] == "TestConsoleProbe"; });
    // Compares parsed JSON, so the order of keys within an object does not matter, but the order
    // of the entries in both arrays does.
    EXPECT_EQ(*probe, nlohmann::json::parse(R"({"name": "TestConsoleProbe",
        "fields": [{"name": "count", "kind": "int"}, {"name": "speed", "kind": "float"},
                   {"name": "label", "kind": "string"}, {"name": "target", "kind": "GameObject"},
                   {"name": "updates", "kind": "int"}, {"name": "quitAtUpdate", "kind": "int"},
                   {"name": "failInUpdate", "kind": "bool"}],
        "operations": [{"name": "Add", "arg": "int"}, {"name": "Scale", "arg": "float"},
                       {"name": "Rename", "arg": "string"}, {"name": "Explode", "arg": "none"},
                       {"name": "Leave", "arg": "none"}, {"name": "Report", "arg": "none"}]})"));
}

TEST(ConsoleProgram, TheRealBinaryRunsHeadless) {
    const std::string binary = std::string(DARKHOUSE_BIN_DIR) + "/darkhouse";
    // The binary is a separate build target, so its absence skips the test and does not fail it.
    if (!std::filesystem::exists(binary)) GTEST_SKIP() << "build the darkhouse target first";
    test::TempDirectory dir;
    WriteFile(dir.Path("menu.json"), R"({"name": "smoke", "objects": [
        {"name": "Title", "components": [{"type": "Text", "text": "Darkhouse"}]}]})");
    // The single quotes pass each path and command through the shell as one argument, spaces
    // included. The last command asks for a field that does not exist, to bring about a failing
    // exit code.
    std::string command = "'" + binary + "' --headless --scene-file '" + dir.Path("menu.json") + "' --data-dir '" +
                          dir.Path("data") + "' -e scene -e 'frames 2' -e 'get Text.text' -e 'get Text.nope'";
    // The pipe carries standard output alone, so the error line expected below has to be printed
    // there and not on standard error.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Collected in chunks until the end of the output, before the pipe is closed and the exit
    // status is taken.
    std::string output;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = ::pclose(pipe);
    // The exit code has a meaning only if the process ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitFailed);
    EXPECT_EQ(test::SplitLines(output), (std::vector<std::string>{"scene -1 smoke", "Text.text = Darkhouse",
                                                                  "error: Text has no field \"nope\""}));
}

}  // namespace
}  // namespace dh
