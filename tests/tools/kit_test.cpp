/*
 * Feeds small JSON sources through ExpandSource and checks the scene that comes out: prefab
 * instances, the solids built from a plan, and the messages of the KitErrors that bad sources
 * raise. The fixture gives a test its own scenes folder, so a prefab has to be written there
 * before a source that names it is expanded. At and Component then pick objects and components out
 * of the result by path and type, and throw when there is none, so a missing piece fails the test
 * instead of being read as null. The writer's test at the end needs no folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/math/Quaternion.h"
#include "tests/engine/TempDirectory.h"
#include "tools/kit/Kit.h"

namespace dh::kit {
namespace {

namespace fs = std::filesystem;

// A scenes folder of its own: the game's shared assets and the prefabs a test writes.
class KitTest : public ::testing::Test {
protected:
    KitTest() {
        options.scenesDir = dir.Path("scenes");
        // Makes the scenes folder along with prefabs below it. It has to come first, because
        // neither copy_file nor the stream in Prefab creates a folder.
        fs::create_directories(options.scenesDir / "prefabs");
        fs::copy_file(fs::path(DARKHOUSE_SOURCE_DIR) / "scenes/assets.json", options.scenesDir / "assets.json");
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk by the
    // time Expand runs. A second call with the same name replaces the file.
    void Prefab(const std::string& name, const std::string& text) { std::ofstream(options.scenesDir / "prefabs" / (name + ".json")) << text; }
    // The source is parsed from the string. "src/test.json" is only the name that error messages
    // give it, and the error tests look for it.
    Json Expand(const std::string& source) { return ExpandSource(Json::parse(source), "src/test.json", options); }
    // Only a KitError is turned into text; another exception, such as a JSON parse error, passes
    // through and fails the test. A source that expands after all gives "(no error)", which holds
    // none of the fragments the tests search for, so it fails with a readable message.
    std::string ErrorOf(const std::string& source) {
        try {
            Expand(source);
        } catch (const KitError& e) {
            return e.what();
        }
        return "(no error)";
    }

    test::TempDirectory dir;
    KitOptions options;
};

// Finds an object of the expanded scene by its path.
const Json& At(const Json& scene, const std::string& path) {
    // Goes one name deeper each turn. For "Canvas/Door4Tip" the first slash is at 6, so the next
    // name starts at 7; the second search finds no slash, min gives the length 15, and start
    // becomes 16, which ends the loop.
    const Json* list = &scene["objects"];
    const Json* found = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = std::min(path.find('/', start), path.size());
        std::string name = path.substr(start, slash - start);
        // Cleared each turn, or a name that is not found would pass as its parent. Among siblings
        // of one name the last one wins.
        found = nullptr;
        for (auto& o : *list)
            if (o["name"] == name) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
        // Static because list still points at it in the next turn. An object without children thus
        // gives an empty list, and a longer path throws.
        static const Json none = Json::array();
        list = found->contains("children") ? &(*found)["children"] : &none;
        start = slash + 1;
    }
    // Points into the scene passed in, so the caller must keep that scene in a variable while
    // using the result.
    return *found;
}

// Gives the first component of the type, as a reference into the object.
const Json& Component(const Json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no component " + type);
}

// The first is written as "label", the second as "tip", which instantiates "label" by that name,
// so a test needs both files. A value that is just "$size" keeps the parameter's JSON type
// (fontSize is compared with the number 40), while "${door}" is spliced into the surrounding text.
const char* kTipPrefabs[] = {
    R"({"params": {"text": "", "size": 40},
        "object": {"name": "Label", "components": [{"type": "UIRect", "size": [600, 100]},
                                                    {"type": "Text", "text": "$text", "fontSize": "$size"}]}})",
    R"({"params": {"text": "Locked.", "door": 1},
        "object": {"name": "Tip", "components": [{"type": "UIRect", "size": [820, 140]}, {"type": "Image", "sprite": "panel"},
                                                  {"type": "TipsScr", "img": "./", "txt": "./Label"}],
                   "children": [{"prefab": "label", "params": {"text": "Door ${door}: ${text}"}}]}})",
};

TEST_F(KitTest, InstanceTakesParamsOverridesAndRelativeReferences) {
    Prefab("label", kTipPrefabs[0]);
    Prefab("tip", kTipPrefabs[1]);
    // In "set" the part before the colon is a path inside the instance, with "." for its root;
    // after it comes either Component.field or a field of the object itself.
    Json scene = Expand(R"({"name": "t", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"prefab": "tip", "name": "Door4Tip", "position": [0, 300, 0], "params": {"text": "Jammed.", "door": 4},
         "set": {"Label:Text.fontSize": 44, ".:active": false},
         "children": [{"name": "Close", "components": [{"type": "UIRect", "size": [200, 100]},
             {"type": "Button", "onClick": [{"target": "../Label", "component": "GameObject", "operation": "SetActive", "arg": false}]}]}]},
        {"prefab": "tip", "name": "Door5Tip", "add": {"Label": [{"name": "Icon", "components": [{"type": "TipsScr", "img": "../../"}]}]}}]}]})");

    const Json& tip = At(scene, "Canvas/Door4Tip");
    EXPECT_EQ(tip["active"], false);
    EXPECT_EQ(tip["position"], Json::parse("[0, 300, 0]"));
    EXPECT_EQ(Component(tip, "TipsScr")["img"], "Canvas/Door4Tip");
    EXPECT_EQ(Component(tip, "TipsScr")["txt"], "Canvas/Door4Tip/Label");
    const Json& label = At(scene, "Canvas/Door4Tip/Label");
    // The text passes through two prefabs: "Jammed." and 4 fill the tip's pattern, and the result
    // becomes the label's own text parameter.
    EXPECT_EQ(Component(label, "Text")["text"], "Door 4: Jammed.");
    EXPECT_EQ(Component(label, "Text")["fontSize"], 44);
    // Written as "../Label" on Close: one step up from Canvas/Door4Tip/Close is the instance, and
    // Label lies below that.
    EXPECT_EQ(Component(At(scene, "Canvas/Door4Tip/Close"), "Button")["onClick"][0]["target"], "Canvas/Door4Tip/Label");
    // A second instance keeps the prefab's defaults and its own paths.
    EXPECT_EQ(Component(At(scene, "Canvas/Door5Tip"), "TipsScr")["txt"], "Canvas/Door5Tip/Label");
    EXPECT_EQ(Component(At(scene, "Canvas/Door5Tip/Label"), "Text")["text"], "Door 1: Locked.");
    EXPECT_EQ(Component(At(scene, "Canvas/Door5Tip/Label"), "Text")["fontSize"], 40);
    // "add" puts objects below a path inside the instance; their references are relative to where they land.
    EXPECT_EQ(Component(At(scene, "Canvas/Door5Tip/Label/Icon"), "TipsScr")["img"], "Canvas/Door5Tip");
    // The written text is the same every time.
    EXPECT_EQ(WriteScene(scene), WriteScene(Expand(WriteScene(scene))));
}

TEST_F(KitTest, ErrorsNameTheSourceTheInstanceThePrefabAndTheKey) {
    Prefab("label", kTipPrefabs[0]);
    Prefab("tip", kTipPrefabs[1]);
    // The bad field sits on a child, so the message has to name both the inner object and the
    // instance it came from.
    Prefab("broken", R"({"object": {"name": "B", "children": [{"name": "Inner", "components": [{"type": "Text", "colour": [1, 1, 1]}]}]}})");
    Prefab("loopA", R"({"object": {"name": "A", "children": [{"prefab": "loopB"}]}})");
    Prefab("loopB", R"({"object": {"name": "B", "children": [{"prefab": "loopA"}]}})");
    Prefab("wrongRef", R"({"object": {"name": "W", "components": [{"type": "TipsScr", "img": "../Nothing"}]}})");
    auto scene = [](const std::string& instance) {
        return R"({"name": "t", "objects": [{"name": "Canvas", "children": [)" + instance + "]}]}";
    };
    struct Case {
        std::string instance;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"prefab": "tip", "name": "T", "set": {"Label:Text.fontSise": 3}})",
         {"src/test.json", "\"Canvas/T\"", "prefab \"tip\"", "Label:Text.fontSise", "no field \"fontSise\""}},
        {R"({"prefab": "tip", "name": "T", "set": {"Lable:active": false}})", {"\"Canvas/T\"", "no object \"Lable\""}},
        {R"({"prefab": "tip", "name": "T", "params": {"txt": "x"}})", {"\"Canvas/T\"", "params.txt", "it has: text, door"}},
        {R"({"prefab": "broken", "name": "Br"})", {"\"Canvas/Br/Inner\"", "prefab \"broken\", instance Canvas/Br", "no field \"colour\""}},
        {R"({"prefab": "loopA", "name": "L"})", {"\"Canvas/L/B/A\"", "instantiates itself: loopA -> loopB -> loopA"}},
        {R"({"prefab": "wrongRef", "name": "W"})", {"\"Canvas/W\"", "TipsScr.img", "\"Canvas/Nothing\", which is not in the scene"}},
        {R"({"prefab": "missing", "name": "M"})", {"\"Canvas/M\"", "prefabs/missing.json does not exist"}},
        {R"({"name": "P", "params": {}})", {"\"Canvas/P\"", "has no \"prefab\""}},
    };
    for (auto& c : cases) {
        std::string error = ErrorOf(scene(c.instance));
        for (auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.instance << "\n  " << error << "\n  lacks " << m;
    }
    // A reference the loader cannot resolve is traced back to the prefab that wrote it.
    Prefab("absRef", R"({"object": {"name": "R", "components": [{"type": "TipsScr", "img": "Canvas/Gone"}]}})");
    std::string error = ErrorOf(scene(R"({"prefab": "absRef", "name": "R"})"));
    EXPECT_NE(error.find("prefab \"absRef\", instance Canvas/R"), std::string::npos) << error;
}

// The boxes of the plan by name under World/Structure/<group>/<name>.
TEST_F(KitTest, PlanCutsOpeningsAndBuildsFloorsCeilingsRampsAndSteps) {
    Json scene = Expand(R"({"name": "t", "plan": {
        "rooms": [{"name": "Hall", "x": [0, 6], "z": [0, 4], "floor": 0, "ceiling": 3}],
        "walls": [{"name": "South", "from": [6, 0], "to": [0, 0], "y": [0, 3], "material": "wallpaperGreen",
                   "openings": [{"at": [1, 2.2], "y": [0, 2.2]}, {"at": [3.5, 4.5], "y": [0.9, 2.1], "window": true}]}],
        "ramps": [{"name": "Down", "x": [10, 12], "z": [-4, 0], "from": 0.4, "to": -1.6, "along": "-z"}],
        "steps": [{"name": "Up", "x": [2, 4], "z": [-1, -0.4], "from": 0, "to": 0.45, "count": 3, "along": "-z"}]}})");
    // Both returns copy their values into a pair of Json, as a lambda with a deduced return type
    // needs one type.
    auto box = [&](const std::string& path) {
        const Json& o = At(scene, "World/Structure/" + path);
        for (auto& c : o["components"])
            if (c["type"] == "BoxCollider") return std::pair{o["position"], c["size"]};
        return std::pair{o["position"], o["scale"]};  // drawn only
    };
    // "at" is a world x, not a distance from the wall's start: South runs from 6 to 0, yet the
    // opening [1, 2.2] has its lintel at 1.6. Part0 spans -0.1 to 1, hence centre 0.45 and width
    // 1.1. The three steps are each 0.2 deep and rise 0.15, and reach down to 0.2 below the start:
    // Step3 spans y -0.2 to 0.45, hence centre 0.125 and height 0.65.
    struct Expected {
        const char* path;
        const char* position;
        const char* size;
    } expected[] = {
        {"Floors/Hall", "[3.0, -0.1, 2.0]", "[6.0, 0.2, 4.0]"},
        {"Ceilings/Hall", "[3.0, 3.1, 2.0]", "[6.0, 0.2, 4.0]"},
        // The wall runs 0.1 past both ends; a door opening leaves a lintel, a window a sill, a lintel and a pane.
        {"Walls/South/Part0", "[0.45, 1.5, 0.0]", "[1.1, 3.0, 0.2]"},
        {"Walls/South/Lintel0", "[1.6, 2.6, 0.0]", "[1.2, 0.8, 0.2]"},
        {"Walls/South/Part1", "[2.85, 1.5, 0.0]", "[1.3, 3.0, 0.2]"},
        {"Walls/South/Lintel1", "[4.0, 2.55, 0.0]", "[1.0, 0.9, 0.2]"},
        {"Walls/South/Sill1", "[4.0, 0.45, 0.0]", "[1.0, 0.9, 0.2]"},
        {"Walls/South/Pane1", "[4.0, 1.5, 0.0]", "[1.0, 1.2, 0.02]"},
        {"Walls/South/Part2", "[5.3, 1.5, 0.0]", "[1.6, 3.0, 0.2]"},
        {"Steps/Up/Step1", "[3.0, -0.025, -0.5]", "[2.0, 0.35, 0.2]"},
        {"Steps/Up/Step3", "[3.0, 0.125, -0.9]", "[2.0, 0.65, 0.2]"},
    };
    for (auto& e : expected) {
        auto [position, size] = box(e.path);
        // Compared without a tolerance, so the expansion has to give these short decimals exactly.
        EXPECT_EQ(position, Json::parse(e.position)) << e.path;
        EXPECT_EQ(size, Json::parse(e.size)) << e.path;
    }
    // Needed besides the table, since box would accept a collider of the same size as readily as
    // the scale.
    for (auto& c : At(scene, "World/Structure/Ceilings/Hall")["components"])
        EXPECT_NE(c["type"], "BoxCollider") << "a ceiling is drawn, never walked on";
    EXPECT_EQ(Component(At(scene, "World/Structure/Walls/South/Part0"), "MeshRenderer")["materials"][0], "wallpaperGreen");
    // The plan names no material for the pane; this is the one a window gets by itself.
    EXPECT_EQ(Component(At(scene, "World/Structure/Walls/South/Pane1"), "MeshRenderer")["materials"][0], "moonGlass");

    // The ramp's top face runs from its high end (z 0, y 0.4) to its low end (z -4, y -1.6).
    const Json& ramp = At(scene, "World/Structure/Ramps/Down");
    auto p = ramp["position"], e = ramp["euler"], s = Component(ramp, "BoxCollider")["size"];
    Quaternion q = Quaternion::Euler(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
    // Takes the middle of each end edge of the top face, half the height up and half the length
    // along, and turns it into the world. The box's centre lies below the face along its tilted
    // normal, so position alone would not show where the face runs.
    for (float end : {-0.5f, 0.5f}) {
        Vector3 top = q * Vector3{0, s[1].get<float>() / 2, end * s[2].get<float>()};
        float z = p[2].get<float>() + top.z, y = p[1].get<float>() + top.y;
        // The height is chosen by the side of the ramp's middle (z -2) the point falls on, so the
        // test does not depend on which local end is the high one.
        EXPECT_NEAR(y, z > -2 ? 0.4f : -1.6f, 1e-4) << "z " << z;
        EXPECT_NEAR(std::abs(z + 2), 2.0f, 1e-4);
    }
}

TEST_F(KitTest, PlanErrorsNameTheItem) {
    // From (0, 0) to (3, 4) both x and z change.
    std::string error = ErrorOf(R"({"name": "t", "plan": {"walls": [{"name": "Bent", "from": [0, 0], "to": [3, 4], "y": [0, 3]}]}})");
    EXPECT_NE(error.find("src/test.json: plan.walls[0] \"Bent\": a wall runs along x or along z"), std::string::npos) << error;
    // Both openings fit in the wall, but they share 1.5 to 2.
    error = ErrorOf(R"({"name": "t", "plan": {"walls": [{"name": "W", "from": [0, 0], "to": [3, 0], "y": [0, 3],
        "openings": [{"at": [1, 2], "y": [0, 2]}, {"at": [1.5, 2.5], "y": [0, 2]}]}]}})");
    EXPECT_NE(error.find("plan.walls[0] \"W\": two openings overlap"), std::string::npos) << error;
}

TEST(KitWriter, NumbersAreWrittenShortAndTheSameEveryTime) {
    // 0.1 + 0.2 is not exactly 0.3 until Tidy rounds it. -0.0 does not go through Tidy, so the
    // writer itself must drop the sign. 5.0 stays a float and 2 an integer; an array of numbers
    // stays on one line, an array of objects is broken up.
    Json v = {{"a", Json::array({Tidy(0.1 + 0.2), -0.0, 5.0, 2})}, {"b", Json::array({Json::object({{"c", "x"}})})}};
    EXPECT_EQ(WriteScene(v), "{\n  \"a\": [0.3, 0.0, 5.0, 2],\n  \"b\": [\n    {\n      \"c\": \"x\"\n    }\n  ]\n}\n");
}

}  // namespace
}  // namespace dh::kit
