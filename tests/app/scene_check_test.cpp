/*
 * Feeds scene documents to the scene checker and compares the issues it reports. The fixture
 * writes a document to a temporary file, runs CheckScene on it with the shared asset library, and
 * turns the issues into text where a test compares lines. The layout test builds its canvases with
 * Canvas and ButtonAt and compares only the paths of the objects warned about. The last test goes
 * through RunProgram instead, so it covers the exit code and the printed report.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/console/Runner.h"
#include "app/console/SceneCheck.h"
#include "engine/assets/AssetLibrary.h"
#include "tests/engine/DevScene.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

using Json = nlohmann::json;

// gtest builds a new fixture object for every test, so the temporary folder and the asset library
// are never shared between tests.
class SceneCheck : public ::testing::Test {
protected:
    SceneCheck() {
        std::ifstream in(std::string(DARKHOUSE_SOURCE_DIR) + "/scenes/assets.json");
        shared.AddAll(Json::parse(in), "assets.json");
    }
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before CheckScene reads it. Every call overwrites the same scene.json, so a test may
    // check several documents in turn.
    std::vector<SceneIssue> Check(const Json& scene, SceneCheckOptions options = {}) {
        std::string file = dir.Path("scene.json");
        std::ofstream(file) << scene.dump(1);
        return CheckScene(file, shared, options);
    }
    static std::vector<std::string> Lines(const std::vector<SceneIssue>& issues) {
        std::vector<std::string> lines;
        for (auto& i : issues) lines.push_back(i.Line());
        return lines;
    }

    test::TempDirectory dir;
    AssetLibrary shared;
};

// The loader stops at the first error; the check reports each one, with its object and field.
TEST_F(SceneCheck, ReportsEveryErrorWithItsObjectAndField) {
    // Seven faults are planted: an unknown key, a two-number position, an unknown component type,
    // three bad DoorScr fields on A, and an unknown material on B. Each should give one line.
    auto issues = Check(Json::parse(R"({"name": "s", "objects": [
        {"name": "A", "position": [1, 2], "colour": 3, "components": [
            {"type": "DoorScr", "col": "Nowhere", "smooth": "fast", "swing": 1}, {"type": "Dorr"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["noSuchMaterial"]}]}]})"));
    std::string p = dir.Path("scene.json");
    // Entries that end in a colon and a space are prefixes, which leaves the wording of the reason
    // free.
    std::vector<std::string> expected = {
        "error: " + p + ": object \"A\": colour: unknown object key",
        "error: " + p + ": object \"A\": Dorr: unknown component type",
        "error: " + p + ": object \"A\": position: ",
        "error: " + p + ": object \"A\": DoorScr.col: ",
        "error: " + p + ": object \"A\": DoorScr.smooth: ",
        "error: " + p + ": object \"A\": DoorScr.swing: no such field",
        "error: " + p + ": object \"B\": MeshRenderer.materials: ",
    };
    // The equal count rules out extra issues, and the search for each prefix rules out missing
    // ones. The order of the lines is not tested.
    auto lines = Lines(issues);
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    for (auto& e : expected)
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.rfind(e, 0) == 0; })) << e;
}

// A floor's SaveScr must name every object its snapshot table saves, or the first save fails.
TEST_F(SceneCheck, FloorSnapshotSlotsNeedTheirObjects) {
    // The untouched floor must pass first, so that the issue found later can only come from the
    // erased field. Layout rules are off to keep their warnings out of the count.
    Json floor = test::DevScene("save_floor1.json");
    EXPECT_TRUE(Check(floor, {.sceneIndex = 1, .layoutRules = false}).empty());
    for (auto& o : floor["objects"])
        if (o["name"] == "Canvas")
            for (auto& c : o["components"])
                if (c["type"] == "SaveScr") c.erase("door5S");
    auto lines = Lines(Check(floor, {.sceneIndex = 1, .layoutRules = false}));
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("object \"Canvas\": SaveScr.door5S: not set: slot 5"), std::string::npos) << lines[0];
}

// Json::array keeps a one-element list an array. Plain braces around name and value pairs would be
// read by nlohmann as an object.
Json Canvas(const Json& buttons) {
    return {{"name", "s"},
            {"objects", Json::array({{{"name", "Canvas"}, {"components", Json::parse(R"([{"type": "Canvas"}])")}, {"children", buttons}}})}};
}
// A labelWidth of 0 leaves the label out. Otherwise the button gets one child that is 40 high and
// may be wider than the button itself.
Json ButtonAt(const std::string& name, float x, float y, float w, float h, bool active, float labelWidth = 0) {
    Json b = {{"name", name}, {"active", active}, {"position", {x, y, 0}},
              {"components", Json::array({{{"type", "UIRect"}, {"size", {w, h}}}, {{"type", "Button"}}})}};
    if (labelWidth > 0) b["children"] = Json::array({{{"name", "Label"}, {"components", Json::array({{{"type", "UIRect"}, {"size", {labelWidth, 40}}}})}}});
    return b;
}

// Door and Lock are equal boxes 136 high and only 50 apart in y, so they overlap by 86 and the
// later one is reported. Door and Clock share one position exactly, which is allowed. Light and
// Close overlap too, but the PianoScr that names both the button and the panel clears them. In the
// last case Small is 100 high where 136 passes, and Wide carries a 400 label on a 200 button.
TEST_F(SceneCheck, LayoutWarnsOfSmallCoveredAndWidenedButtons) {
    struct Case {
        const char* what;
        Json buttons;
        std::vector<std::string> warnings;  // the objects warned about, in order
    } cases[] = {
        {"prompts in one slot share it", Json::array({ButtonAt("Door", 720, -300, 300, 136, false), ButtonAt("Clock", 720, -300, 300, 136, false)}), {}},
        {"prompts of two slots must not touch", Json::array({ButtonAt("Door", 720, -300, 300, 136, false), ButtonAt("Lock", 720, -250, 300, 136, false)}), {"Canvas/Lock"}},
        {"a panel's button under an always shown one", Json::array({ButtonAt("Pause", -770, 400, 200, 136, true),
             {{"name", "Panel"}, {"active", false}, {"children", Json::array({ButtonAt("Skip", -740, 400, 260, 136, true)})}}}), {"Canvas/Panel/Skip"}},
        {"a script that names both switches between them", Json::array({ButtonAt("Light", 780, 300, 180, 136, true),
             {{"name", "Panel"}, {"active", false}, {"children", Json::array({ButtonAt("Close", 700, 300, 220, 136, true)})}},
             {{"name", "Riddle"}, {"components", Json::parse(R"([{"type": "PianoScr", "flashLightButton": "Canvas/Light", "piano": "Canvas/Panel"}])")}}}), {}},
        {"buttons of two panels never show together", Json::array({
             {{"name", "P1"}, {"active", false}, {"children", Json::array({ButtonAt("A", 0, 0, 200, 136, true)})}},
             {{"name", "P2"}, {"active", false}, {"children", Json::array({ButtonAt("B", 0, 0, 200, 136, true)})}}}), {}},
        {"too small, a wide label, the notch margin", Json::array({ButtonAt("Small", 0, 0, 200, 100, true), ButtonAt("Wide", 0, -300, 200, 136, true, 400),
             ButtonAt("Edge", -900, -200, 200, 136, true)}), {"Canvas/Small", "Canvas/Wide", "Canvas/Edge"}},
    };
    // The default options leave the layout rules on, and each of these issues must be a warning,
    // not an error.
    for (auto& c : cases) {
        std::vector<std::string> warned;
        for (auto& issue : Check(Canvas(c.buttons))) {
            EXPECT_FALSE(issue.error) << c.what << ": " << issue.Line();
            warned.push_back(issue.objectPath);
        }
        // Whole vectors are compared, so the order matters and an object warned about twice would
        // fail.
        EXPECT_EQ(warned, c.warnings) << c.what;
    }
}

// The shared prefabs keep every rule: the sample that holds one of each checks clean.
TEST_F(SceneCheck, KitSampleKeepsThePhoneLayout) {
    // The sample already lies on disk, so it goes to CheckScene directly and not through a
    // temporary copy.
    auto issues = CheckScene(test::DevFile("kit_sample.json"), shared, {});
    EXPECT_TRUE(issues.empty()) << ::testing::PrintToString(Lines(issues));
}

TEST(SceneCheckProgram, AllScenesPassAndABrokenOneFails) {
    std::ostringstream out, err;
    EXPECT_EQ(RunProgram({"--check-scene", "all"}, out, err), 0) << out.str();
    // The words before the zero matter: searching for "0 errors" alone would also accept a count
    // of 10.
    EXPECT_NE(out.str().find("scenes checked: 0 errors"), std::string::npos) << out.str();

    test::TempDirectory dir;
    std::ofstream(dir.Path("bad.json")) << R"({"name": "bad", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    // A second stream keeps the first report out of the text searched below.
    std::ostringstream out2;
    EXPECT_EQ(RunProgram({"--check-scene", dir.Path("bad.json")}, out2, err), 1);
    EXPECT_NE(out2.str().find("object \"A\": Nope: unknown component type"), std::string::npos) << out2.str();
}

}  // namespace
}  // namespace dh
