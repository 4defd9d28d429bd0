/*
 * Checks how scene JSON becomes objects and components, and what is reported when it cannot. Two
 * test components are registered with field and operation tables; the loader finds types by name,
 * fills fields by their kind and links references and button calls to other objects. One test asks
 * the registry directly, two load valid documents and inspect the result, and the last feeds in
 * broken ones while a good scene is running. A failed load must name the file and the fault and
 * leave the running scene as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/Button.h"

namespace dh {
namespace {

using test::Events;
using test::Record;
using ::testing::HasSubstr;

// The target for references and button calls. Its two operations cover both argument cases: Ping
// takes none and SetLevel takes an int.
class TestFieldPeer : public Component {
public:
    int level = 0;
    void Ping() {}
    void SetLevel(int value) { level = value; }
};
const ComponentType<TestFieldPeer> testFieldPeerType{
    "TestFieldPeer",
    {Field("level", &TestFieldPeer::level)},
    {Operation("Ping", &TestFieldPeer::Ping), Operation("SetLevel", &TestFieldPeer::SetLevel)}};

// One field of every kind a scene file can fill.
class TestFieldBag : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Vector2 size;
    Vector3 offset;
    // Two fields of one type, because a rotation can be written as four numbers or as an object
    // with "euler" angles.
    Quaternion turn, turnEuler;
    Color tint;
    Ref<GameObject> target;
    Ref<TestFieldPeer> peer;
    // Handles in a list are named after the field and their index, such as "targets[1]", so an
    // error can point at a single item.
    std::vector<Ref<GameObject>> targets;
    std::vector<Ref<TestFieldPeer>> peers;
    std::shared_ptr<Sprite> icon;
    std::shared_ptr<Material> look;
    // Leaves an event, so the test of broken files would notice a bag that took part in a frame.
    void Start() override { Record("start bag"); }
};
// The strings are the keys a scene file uses. A member left out of this table cannot be filled
// from a file, and its handle would have no field name for messages.
const ComponentType<TestFieldBag> testFieldBagType{
    "TestFieldBag",
    {Field("flag", &TestFieldBag::flag), Field("count", &TestFieldBag::count), Field("speed", &TestFieldBag::speed),
     Field("title", &TestFieldBag::title), Field("size", &TestFieldBag::size), Field("offset", &TestFieldBag::offset),
     Field("turn", &TestFieldBag::turn), Field("turnEuler", &TestFieldBag::turnEuler),
     Field("tint", &TestFieldBag::tint), Field("target", &TestFieldBag::target), Field("peer", &TestFieldBag::peer),
     Field("targets", &TestFieldBag::targets), Field("peers", &TestFieldBag::peers), Field("icon", &TestFieldBag::icon),
     Field("look", &TestFieldBag::look)}};

// Has no ComponentType on purpose, so that its description must fall back to the plain word
// "component".
class Unregistered : public Component {};

class SceneLoading : public test::EngineFixture {
protected:
    bool LoadDocument(const nlohmann::json& document, int index = -1) {
        // Starts the engine only if the test has not done so, which lets a test write its asset
        // file and start the engine itself beforehand.
        if (!engine) StartEngine();
        return engine->LoadJsonNow(document, "fields.json", index);
    }
};

TEST_F(SceneLoading, RegistryKnowsTypesFieldKindsAndOperations) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    const ComponentTypeInfo* bag = registry.Find("TestFieldBag");
    ASSERT_NE(bag, nullptr);
    // Lookup by name and by C++ type must lead to the same entry, as the pointer comparison shows.
    EXPECT_EQ(registry.Find(typeid(TestFieldBag)), bag);
    struct Kind {
        const char* field;
        const char* kind;
    };
    // Reference fields report the type they point to and lists wrap it, so the kind alone tells
    // what a field accepts.
    const Kind kinds[] = {{"flag", "bool"},         {"count", "int"},       {"speed", "float"},
                          {"title", "string"},      {"size", "Vector2"},    {"offset", "Vector3"},
                          {"turn", "Quaternion"},   {"tint", "Color"},      {"target", "GameObject"},
                          {"peer", "TestFieldPeer"}, {"targets", "list<GameObject>"},
                          {"peers", "list<TestFieldPeer>"}, {"icon", "Sprite"}, {"look", "Material"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.field);
        const FieldInfo* field = bag->FindField(k.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->kind(), k.kind);
    }
    EXPECT_EQ(bag->FindField("nothing"), nullptr);
    EXPECT_EQ(registry.Find("TestNoSuchType"), nullptr);
    EXPECT_EQ(registry.Create("TestNoSuchType"), nullptr);
    auto all = registry.All();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; }));
    EXPECT_NE(std::find(all.begin(), all.end(), bag), all.end());
    // A name can be registered once. The static object at the top of the file has taken this one,
    // so a second registration throws.
    EXPECT_THROW(ComponentType<TestFieldPeer>("TestFieldPeer"), std::logic_error);

    // Made by name or in code, a component knows its type and its handles know their fields.
    auto made = registry.Create("TestFieldBag");
    EXPECT_EQ(made->Type(), bag);
    // The handle already carries its field name although no scene has filled it; creation through
    // the registry sets it.
    EXPECT_EQ(static_cast<TestFieldBag&>(*made).target.FieldName(), "target");
    GameObject crate("Crate");
    // AddComponent does not go through a type name, but must give the same type entry and field
    // names as Create.
    TestFieldBag& inCode = crate.AddComponent<TestFieldBag>();
    EXPECT_EQ(inCode.Type(), bag);
    EXPECT_EQ(inCode.peer.FieldName(), "peer");
    EXPECT_EQ(inCode.Describe(), "TestFieldBag on Crate");
    EXPECT_EQ(crate.AddComponent<Unregistered>().Describe(), "component on Crate");

    const OperationInfo* setLevel = registry.Find("TestFieldPeer")->FindOperation("SetLevel");
    ASSERT_NE(setLevel, nullptr);
    EXPECT_EQ(setLevel->arg, ArgKind::Int);
    // The text can be checked without a component and without running the operation, which is how
    // a bad argument can be refused before the call.
    EXPECT_THROW(setLevel->CheckArgument("high"), FieldError);
    TestFieldPeer& peer = crate.AddComponent<TestFieldPeer>();
    // Arguments are passed as text; the operation turns "7" into the int that SetLevel takes.
    setLevel->invoke(peer, "7");
    EXPECT_EQ(peer.level, 7);
}

TEST_F(SceneLoading, FillsEveryKindOfFieldAndResolvesReferencesAnywhereInTheFile) {
    // "rust" is defined in this shared file and "key" in the scene's own assets block, so the load
    // below draws on both sources.
    WriteSceneText("assets.json", R"({"Material": {"rust": {"color": [0.5, 0.25, 0.125], "emission": 2}}})");
    StartEngine();
    // Bag comes first but refers to Shelf and its child, which stand later in the document. That
    // works only if references are resolved after the objects have been made.
    ASSERT_TRUE(LoadDocument(R"({"name": "fields",
        "assets": {"Sprite": {"key": {"shape": "circle"}}},
        "objects": [
          {"name": "Bag", "components": [{"type": "TestFieldBag",
             "flag": true, "count": -7, "speed": 2.5, "title": "Cellar", "size": [3, 4], "offset": [1, -2, 0.5],
             "turn": [0, 0.70710678, 0, 0.70710678], "turnEuler": {"euler": [0, 90, 0]}, "tint": [0.25, 0.5, 1],
             "target": "Shelf/Box", "peer": "Shelf", "targets": ["Shelf", null, "Shelf/Box"], "peers": ["Shelf"],
             "icon": "key", "look": "rust"}]},
          {"name": "Empty", "components": [{"type": "TestFieldBag"}]},
          {"name": "Shelf", "components": [{"type": "TestFieldPeer", "level": 3}], "children": [{"name": "Box"}]}]})"_json))
        << engine->LastLoadError();
    TestFieldBag& bag = Get<TestFieldBag>("Bag");
    EXPECT_TRUE(bag.flag);
    EXPECT_EQ(bag.count, -7);
    EXPECT_EQ(bag.speed, 2.5f);
    EXPECT_EQ(bag.title, "Cellar");
    EXPECT_EQ(bag.size.x, 3);
    EXPECT_EQ(bag.size.y, 4);
    EXPECT_EQ(bag.offset, Vector3(1, -2, 0.5f));
    // A quarter turn about y takes the forward axis from z to x. As a quaternion it is sin 45 and
    // cos 45 degrees, 0.7071 each, in the y and w places, so both notations must give the same
    // direction.
    EXPECT_NEAR(bag.turn.Forward().x, 1, 1e-5);
    EXPECT_NEAR(bag.turnEuler.Forward().x, 1, 1e-5);
    EXPECT_EQ(bag.tint.b, 1.0f);
    EXPECT_EQ(bag.tint.a, 1.0f);  // three numbers mean opaque
    // Compares addresses, since an object of the same name elsewhere would not be the right one.
    EXPECT_EQ(bag.target.TryGet(), &Object("Shelf/Box"));
    EXPECT_EQ(bag.peer.TryGet(), &Get<TestFieldPeer>("Shelf"));
    EXPECT_EQ(bag.peer->level, 3);
    ASSERT_EQ(bag.targets.size(), 3u);
    EXPECT_EQ(bag.targets[0].TryGet(), &Object("Shelf"));
    // A null keeps its place in the list, so the items after it do not move up; the handle is
    // unset but still knows its name.
    EXPECT_FALSE(bag.targets[1].IsSet());
    EXPECT_EQ(bag.targets[1].FieldName(), "targets[1]");
    EXPECT_EQ(bag.peers.at(0).TryGet(), &Get<TestFieldPeer>("Shelf"));
    ASSERT_NE(bag.icon, nullptr);
    EXPECT_EQ(bag.icon->shape, "circle");
    ASSERT_NE(bag.look, nullptr);
    EXPECT_EQ(bag.look->emission, 2);

    // The console prints fields as the scene file would name them.
    const ComponentTypeInfo& type = *bag.Type();
    EXPECT_EQ(type.FindField("targets")->toString(bag), "[Shelf, null, Shelf/Box]");
    EXPECT_EQ(type.FindField("tint")->toString(bag), "(0.25, 0.5, 1, 1)");
    EXPECT_EQ(type.FindField("look")->toString(bag), "rust");

    // Fields that the file does not mention keep the defaults of the class, and an unset handle
    // still has its name for error messages.
    TestFieldBag& empty = Get<TestFieldBag>("Empty");
    EXPECT_EQ(empty.count, 0);
    EXPECT_FALSE(empty.target.IsSet());
    EXPECT_EQ(empty.target.FieldName(), "target");
    EXPECT_TRUE(empty.targets.empty());
    EXPECT_EQ(empty.icon, nullptr);
}

TEST_F(SceneLoading, ObjectKeysSetTheTransformTagLayerAndActiveState) {
    ASSERT_TRUE(LoadDocument(R"({"name": "rooms", "objects": [
        {"name": "Room", "tag": "Indoors", "layer": 8, "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2],
         "children": [{"name": "Lamp", "active": false, "position": [1, 0, 0], "rotation": [0, 0, 0, 1],
                       "components": [{"type": "TestFieldPeer", "enabled": false}]}]},
        {"name": "Room", "children": [{"name": "Chair"}]}]})"_json,
                             4))
        << engine->LastLoadError();
    Scene& scene = engine->CurrentScene();
    EXPECT_EQ(scene.name, "rooms");
    EXPECT_EQ(scene.buildIndex, 4);
    // This is the name LoadDocument passes along with the JSON.
    EXPECT_EQ(scene.file, "fields.json");
    std::vector<std::string> order;
    for (auto& o : scene.Objects()) order.push_back(o->name);
    // Each parent is followed by its children before the next root object, so Lamp stands between
    // the two Rooms.
    EXPECT_THAT(order, ::testing::ElementsAre("Room", "Lamp", "Room", "Chair"));

    GameObject& room = Object("Room");
    EXPECT_EQ(room.tag, "Indoors");
    EXPECT_EQ(room.layer, 8);
    EXPECT_NEAR(room.transform.Forward().x, 1, 1e-5);
    GameObject& lamp = Object("Room/Lamp");
    // Inactive objects are still created and can be found by path.
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_FALSE(lamp.GetComponent<TestFieldPeer>()->enabled);
    // The local (1, 0, 0) is first scaled by 2 to (2, 0, 0), then turned 90 degrees about y to (0,
    // 0, -2), and last moved by (1, 2, 3), which gives (1, 2, 1). Another order of these steps
    // would end elsewhere.
    EXPECT_NEAR((lamp.transform.Position() - Vector3(1, 2, 1)).Magnitude(), 0, 1e-5);
    // The first Room has no Chair, so the search must go on to later objects of the same name and
    // not give up at the first match.
    EXPECT_NE(scene.Find("Room/Chair"), nullptr);  // the second Room of that name
}

// The objects of a scene with one TestFieldBag on "Box", carrying the given fields, and a peer on "Shelf".
std::string BagScene(const std::string& fields, const std::string& extraComponents = "") {
    // The given fields follow "type" in the same JSON object, so a comma is put in only when there
    // are some. Extra components are added after the closing brace and have to bring their own
    // leading comma.
    return R"({"name": "broken", "objects": [{"name": "Box", "components": [{"type": "TestFieldBag")" +
           (fields.empty() ? "" : ", " + fields) + "}" + extraComponents +
           R"(]}, {"name": "Shelf", "components": [{"type": "TestFieldPeer"}], "children": [{"name": "Box"}]}]})";
}
// Puts a Button beside the bag on "Box" with the given onClick entry, so wiring errors are
// reported for that object.
std::string WiredScene(const std::string& call) { return BagScene("", R"(, {"type": "Button", "onClick": [)" + call + "]}"); }

TEST_F(SceneLoading, ErrorsNameTheFileTheObjectAndTheFieldAndLoadNothing) {
    struct Case {
        const char* what;
        std::string document;
        // Each of these has to appear in the error text; object paths include their quotes, so
        // "Box" cannot be satisfied by "Box/Lid".
        std::vector<std::string> mentions;
    };
    // The documents break one thing each. A field error names component and field, as in
    // TestFieldBag.count; a list error adds the position counted from 0, so "Ghost" after "Shelf"
    // is item 1; and a child without a name appears as "?" in its path. Button calls are checked
    // at load time too, including whether an argument is missing, unwanted or of the wrong type.
    const Case cases[] = {
        {"unknown type", BagScene("", R"(, {"type": "TestNoSuchThing"})"), {"\"Box\"", "TestNoSuchThing"}},
        {"unknown field",
         R"({"name": "broken", "objects": [{"name": "Box", "children": [
              {"name": "Lid", "components": [{"type": "TestFieldBag", "colour": [1, 0, 0]}]}]}]})",
         {"\"Box/Lid\"", "TestFieldBag", "colour"}},
        {"fraction for an int", BagScene(R"("count": 1.5)"), {"\"Box\"", "TestFieldBag.count", "1.5"}},
        {"text for a bool", BagScene(R"("flag": "yes")"), {"\"Box\"", "TestFieldBag.flag"}},
        {"number for a string", BagScene(R"("title": 5)"), {"\"Box\"", "TestFieldBag.title"}},
        {"short vector", BagScene(R"("offset": [1, 2])"), {"\"Box\"", "TestFieldBag.offset"}},
        {"bad euler", BagScene(R"("turnEuler": {"euler": [0, "ninety", 0]})"), {"\"Box\"", "TestFieldBag.turnEuler"}},
        {"name for a colour", BagScene(R"("tint": "red")"), {"\"Box\"", "TestFieldBag.tint"}},
        {"dangling reference", BagScene(R"("target": "Shelf/Nowhere")"),
         {"\"Box\"", "TestFieldBag.target", "Shelf/Nowhere"}},
        {"component missing on the target", BagScene(R"("peer": "Box")"),
         {"\"Box\"", "TestFieldBag.peer", "has no TestFieldPeer"}},
        {"dangling list item", BagScene(R"("targets": ["Shelf", "Ghost"])"),
         {"\"Box\"", "TestFieldBag.targets", "item 1", "Ghost"}},
        {"unknown asset", BagScene(R"("icon": "missingKey")"), {"\"Box\"", "TestFieldBag.icon", "missingKey"}},
        {"bad enabled", BagScene(R"("enabled": "no")"), {"\"Box\"", "TestFieldBag.enabled"}},
        {"unknown operation", WiredScene(R"({"target": "Shelf", "component": "TestFieldPeer", "operation": "Fly"})"),
         {"\"Box\"", "Button.onClick", "Fly"}},
        {"operation on a missing component",
         WiredScene(R"({"target": "Shelf", "component": "TestFieldBag", "operation": "Ping"})"),
         {"\"Box\"", "Button.onClick", "has no TestFieldBag"}},
        {"text for an int argument",
         WiredScene(R"({"target": "Shelf", "component": "TestFieldPeer", "operation": "SetLevel", "arg": "high"})"),
         {"\"Box\"", "Button.onClick", "high"}},
        {"fraction for an int argument",
         WiredScene(R"({"target": "Shelf", "component": "TestFieldPeer", "operation": "SetLevel", "arg": 2.5})"),
         {"\"Box\"", "Button.onClick", "2.5"}},
        {"missing int argument",
         WiredScene(R"({"target": "Shelf", "component": "TestFieldPeer", "operation": "SetLevel"})"),
         {"\"Box\"", "Button.onClick", "needs an int argument"}},
        {"argument for none",
         WiredScene(R"({"target": "Shelf", "component": "TestFieldPeer", "operation": "Ping", "arg": 1})"),
         {"\"Box\"", "Button.onClick", "takes no argument"}},
        {"bad object position", R"({"name": "broken", "objects": [{"name": "Box", "position": "up"}]})",
         {"\"Box\"", "position"}},
        {"bad object layer", R"({"name": "broken", "objects": [{"name": "Box", "layer": "top"}]})", {"\"Box\"", "layer"}},
        {"bad object tag", R"({"name": "broken", "objects": [{"name": "Box", "tag": 3}]})", {"\"Box\"", "tag"}},
        {"unknown object key", R"({"name": "broken", "objects": [{"name": "Box", "colour": [1, 0, 0]}]})",
         {"\"Box\"", "colour"}},
        {"nameless child", R"({"name": "broken", "objects": [{"name": "Box", "children": [{"tag": "x"}]}]})",
         {"\"Box/?\"", "name"}},
        {"unknown scene key", R"({"name": "broken", "objects": [], "lights": 1})", {"lights"}},
        {"unknown asset kind", R"({"name": "broken", "assets": {"Sound": {}}, "objects": []})", {"Sound"}},
        {"malformed JSON", R"({"name": "broken", "objects": [{"name": "Box",]})", {"parse error"}},
    };
    // Stays loaded through the whole loop; its address and object count are compared after each
    // failed load.
    Scene& keeper = Load(R"([{"name": "Keeper", "components": [{"type": "TestFieldPeer"}]}])"_json, "keeper");
    const std::string file = scenes.Path("broken.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases overwrite the same file, so each load reads the content of the current case.
        WriteSceneText("broken.json", c.document);
        EXPECT_FALSE(engine->LoadFileNow(file));
        const std::string& error = engine->LastLoadError();
        EXPECT_THAT(error, HasSubstr(file));
        for (const std::string& m : c.mentions) EXPECT_THAT(error, HasSubstr(m));
        EXPECT_EQ(engine->log.Lines().back(), "error: scene not loaded: " + error);

        // Nothing of the broken file takes part in the game.
        EXPECT_EQ(&engine->CurrentScene(), &keeper);
        // Catches objects of a half-read document that were added to the running scene before the
        // error was found.
        EXPECT_EQ(keeper.Objects().size(), 1u);
        engine->Frame();
        // The peer on Keeper records nothing, so an event here would have to come from a bag in
        // the broken document.
        EXPECT_TRUE(Events().empty());
    }
}

}  // namespace
}  // namespace dh
