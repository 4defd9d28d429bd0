/*
 * Checks how the program's arguments are read and answered. ParseCommandLine is tested for the
 * options it fills in, its defaults and the UsageError it throws for bad input. RunProgram is then
 * called in-process with string streams, to check the exit code and which of the two streams
 * carries the text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/console/CommandLine.h"
#include "app/console/Runner.h"

namespace dh {
namespace {

TEST(CommandLine, ReadsEveryOptionAndKeepsCommandsInOrder) {
    // Mixes both spellings, `--scene 2` and `--seed=42`. Whatever follows `-e` is taken as its
    // value, so `--not-an-option` becomes a command even with its leading dashes. Commands and
    // script files share one list, which keeps their relative order.
    CommandLine line = ParseCommandLine({"--headless", "--scene", "2", "--seed=42", "--frame-delta", "0.1", "-e",
                                         "frames 1", "--script", "s.txt", "-e", "--not-an-option", "--data-dir", "d",
                                         "--scene-dir=sd", "--stop-at-error"});
    EXPECT_TRUE(line.headless);
    EXPECT_FALSE(line.help);
    EXPECT_EQ(line.sceneIndex, 2);
    EXPECT_EQ(line.seed, 42u);
    EXPECT_DOUBLE_EQ(line.frameDelta, 0.1);
    EXPECT_EQ(line.dataDir, "d");
    EXPECT_EQ(line.sceneDir, "sd");
    EXPECT_TRUE(line.stopAtError);
    using K = CommandSource::Kind;
    ASSERT_EQ(line.commands.size(), 3u);
    EXPECT_EQ(line.commands[0].kind, K::Command);
    EXPECT_EQ(line.commands[0].text, "frames 1");
    EXPECT_EQ(line.commands[1].kind, K::ScriptFile);
    EXPECT_EQ(line.commands[1].text, "s.txt");
    EXPECT_EQ(line.commands[2].text, "--not-an-option");
}

TEST(CommandLine, Defaults) {
    CommandLine line = ParseCommandLine({"--headless"});
    EXPECT_EQ(line.sceneIndex, 0);
    EXPECT_EQ(line.sceneFile, "");
    EXPECT_EQ(line.sceneDir, DARKHOUSE_SCENE_DIR);
    EXPECT_EQ(line.dataDir, "");
    EXPECT_EQ(line.seed, 0u);
    // One sixtieth of a second per frame unless `--frame-delta` is given.
    EXPECT_DOUBLE_EQ(line.frameDelta, 1.0 / 60.0);
}

TEST(CommandLine, RejectsBadArguments) {
    // The values sit on the edges: 4294967296 is 2^32, one more than a 32-bit unsigned seed can
    // hold, and `inf` reads as a floating-point number but is no usable frame length. `--scene`
    // and `--scene-file` are each valid alone and clash together.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--seed"}, "--seed needs a value"},
        {{"-e"}, "-e needs a value"},
        {{"--scene", "-1"}, "--scene expects"},
        {{"--scene", "one"}, "--scene expects"},
        {{"--seed", "-3"}, "--seed expects"},
        {{"--seed", "4294967296"}, "--seed expects"},
        {{"--frame-delta", "0"}, "--frame-delta expects"},
        {{"--frame-delta", "inf"}, "--frame-delta expects"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir="}, "--data-dir needs a directory"},
        {{"--scene", "1", "--scene-file", "f.json"}, "not both"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.front());
        try {
            ParseCommandLine(args);
            // Reached only when parsing did not throw. An exception of another type is not caught
            // here and fails the test through GoogleTest.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(message));
        }
    }
}

TEST(CommandLine, ProgramModesAndExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--help"}, kExitOk, "usage: darkhouse --headless", ""},
        {{}, kExitUsage, "", "darkhouse --headless"},
        {{"-e", "frames 1"}, kExitUsage, "", "darkhouse --headless"},
        {{"--frobnicate"}, kExitUsage, "", "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::ostringstream out, err;
        EXPECT_EQ(RunProgram(c.args, out, err), c.code);
        EXPECT_THAT(out.str(), ::testing::HasSubstr(c.out));
        EXPECT_THAT(err.str(), ::testing::HasSubstr(c.err));
        // Every string contains the empty one, so the substring check above proves nothing for a
        // case without expected output; this one does.
        if (c.out.empty()) {
            EXPECT_EQ(out.str(), "");
        }
    }
    // A second run of the same mistake, because a Case holds one error text: the message must be
    // accompanied by the usage text.
    std::ostringstream out, err;
    RunProgram({"--frobnicate"}, out, err);
    EXPECT_THAT(err.str(), ::testing::HasSubstr("usage:"));
}

}  // namespace
}  // namespace dh
