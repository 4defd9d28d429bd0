/*
 * Loads small scenes built in JSON and checks the animation, rendering and camera components that
 * come out of them. The path is the same throughout: a document goes through the engine's loader,
 * the component is fetched by its object's name, and the test reads its fields or advances
 * simulated time. Refused scenes are checked through the loader's false result and its error text.
 * Several tests also go through the registered type information, reading a field as text or
 * calling an operation by name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneLoader.h"

namespace dh {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// Builds the object list of a scene with one object holding one component.
Json One(const std::string& name, Json component) {
    // Json::array is spelled out because braces alone are ambiguous: a list of pairs that start
    // with a string becomes an object, and braces around a single value may be read as that value.
    return Json::array({{{"name", name}, {"components", Json::array({std::move(component)})}}});
}

// ---- Animator ----

class AnimatorTest : public test::EngineFixture {};

TEST_F(AnimatorTest, BoolsStartFromTheSceneAndUnknownNamesAreFalseUntilSet) {
    Load(One("Model", {{"type", "Animator"}, {"controller", "walker"}, {"parameters", {{"Walk", false}, {"Open", true}}}}));
    Animator& a = Get<Animator>("Model");
    EXPECT_EQ(a.controller, "walker");
    EXPECT_TRUE(a.GetBool("Open"));
    EXPECT_FALSE(a.GetBool("Walk"));
    EXPECT_FALSE(a.GetBool("Run"));
    a.SetBool("Walk", true);
    a.SetBool("Run", true);
    EXPECT_TRUE(a.GetBool("Walk"));
    EXPECT_TRUE(a.GetBool("Run"));
    // Neither reading nor setting a parameter that the scene does not name is reported as a
    // mistake.
    EXPECT_TRUE(engine->log.Lines().empty());
    // The text lists parameters by name, so Run stands between the others although it was added
    // last.
    EXPECT_EQ(a.Type()->FindField("parameters")->toString(a), "{Open: true, Run: true, Walk: true}");
}

// ---- Animation ----

class AnimationTest : public test::EngineFixture {
protected:
    // The order of the clips matters, since automatic play takes the first one, Open. The lengths
    // differ, 1.5 and 1 second, and the tests time their waits by them.
    Animation& Door(bool automatically = false) {
        Load(One("Door", {{"type", "Animation"},
                          {"playAutomatically", automatically},
                          {"clips", {{{"name", "Open"}, {"length", 1.5}}, {{"name", "Close"}, {"length", 1}}}}}));
        return Get<Animation>("Door");
    }
};

TEST_F(AnimationTest, PlaysANamedClipForItsLength) {
    Animation& a = Door();
    // Gives automatic playing its chance to start, so the next check shows that it is off.
    engine->Frame();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(a.Play("Open"));
    // 1.4 seconds is inside the 1.5 second clip; the 0.2 added below makes 1.6, past its end.
    engine->Seconds(1.4);
    EXPECT_TRUE(a.IsPlaying("Open"));
    EXPECT_FALSE(a.IsPlaying("Close"));
    engine->Seconds(0.2);
    EXPECT_FALSE(a.isPlaying());
    // A new clip replaces the playing one; Stop ends it.
    a.Play("Open");
    a.Play("Close");
    EXPECT_FALSE(a.IsPlaying("Open"));
    EXPECT_TRUE(a.IsPlaying("Close"));
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(AnimationTest, UnknownClipIsLoggedAndLeavesThePlayingOne) {
    Animation& a = Door();
    a.Play("Open");
    // The refusal is a false result plus one log line naming clip and object. The clip already
    // playing is not stopped first.
    EXPECT_FALSE(a.Play("Fly"));
    EXPECT_EQ(test::CountLogLines(*engine, "animation Fly not found on Door"), 1);
    EXPECT_TRUE(a.IsPlaying("Open"));
}

TEST_F(AnimationTest, PlaysTheFirstClipAutomaticallyAndByOperation) {
    Animation& a = Door(true);
    // Automatic play begins in a frame, not during the load.
    engine->Frame();
    EXPECT_TRUE(a.IsPlaying("Open"));
    // Operations are found by name and take their argument as text, here the name of the clip.
    // Close replaces the running Open just as a direct call does.
    a.Type()->FindOperation("Play")->invoke(a, "Close");
    EXPECT_TRUE(a.IsPlaying("Close"));
    a.Type()->FindOperation("Stop")->invoke(a, "");
    EXPECT_FALSE(a.isPlaying());
}

// ---- render data ----

class RenderDataTest : public test::EngineFixture {};

TEST_F(RenderDataTest, ComponentsReadTheirFieldsAndDefaults) {
    StartEngine();
    // Lamp and Box give nothing but their type, so they show the defaults; the other objects set
    // some fields and leave the rest. Components refer to materials and sprites by name, and the
    // loader turns the names into the assets listed above them.
    Json doc = {{"name", "hall"},
                {"assets", {{"Material", {{"wood", {{"color", {0.5, 0.3, 0.1}}}}, {"brass", Json::object()}}},
                            {"Sprite", {{"glow", {{"shape", "circle"}}}}}}},
                {"objects",
                 {{{"name", "Lamp"}, {"components", {{{"type", "Light"}}}}},
                  {{"name", "Spot"},
                   {"components", {{{"type", "Light"}, {"intensity", 2}, {"range", 4}, {"color", {1, 0.8, 0.6}},
                                    {"spotAngle", 45}}}}},
                  {{"name", "Table"},
                   {"components", {{{"type", "MeshRenderer"}, {"mesh", "cylinder"}, {"materials", {"wood", "brass"}}}}}},
                  {{"name", "Box"}, {"components", {{{"type", "MeshRenderer"}}}}},
                  {{"name", "Note"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "glow"}, {"color", {1, 1, 1, 0.5}}}}}},
                  {{"name", "Eye"}, {"components", {{{"type", "Camera"}, {"fieldOfView", 75}}}}}}}};
    ASSERT_TRUE(engine->LoadJsonNow(doc, "hall.json")) << engine->LastLoadError();

    Light& lamp = Get<Light>("Lamp");
    EXPECT_EQ(lamp.lightType, LightType::Point);
    EXPECT_FLOAT_EQ(lamp.intensity, 1);
    EXPECT_FLOAT_EQ(lamp.range, 10);
    EXPECT_FLOAT_EQ(lamp.spotAngle, 30);
    Light& spot = Get<Light>("Spot");
    EXPECT_FLOAT_EQ(spot.intensity, 2);
    EXPECT_FLOAT_EQ(spot.spotAngle, 45);
    EXPECT_EQ(spot.color, Color(1, 0.8f, 0.6f));

    MeshRenderer& table = Get<MeshRenderer>("Table");
    EXPECT_EQ(table.mesh, "cylinder");
    ASSERT_EQ(table.materials.size(), 2u);
    // material() returns the first entry of the list, here wood, and null when the list is empty,
    // as it is for Box.
    EXPECT_EQ(table.material()->name, "wood");
    MeshRenderer& box = Get<MeshRenderer>("Box");
    EXPECT_EQ(box.mesh, "cube");
    EXPECT_EQ(box.material(), nullptr);
    // Setting a material on a renderer that had none makes it the first one. The asset comes from
    // the other renderer's list, so both then refer to brass.
    box.SetMaterial(table.materials[1]);
    EXPECT_EQ(box.material()->name, "brass");

    SpriteRenderer& note = Get<SpriteRenderer>("Note");
    EXPECT_EQ(note.sprite->shape, "circle");
    EXPECT_FLOAT_EQ(note.color.a, 0.5f);

    Camera& eye = Get<Camera>("Eye");
    EXPECT_FLOAT_EQ(eye.fieldOfView, 75);
    // Eye sets only its field of view, so both clip planes are defaults.
    EXPECT_FLOAT_EQ(eye.nearClipPlane, 0.05f);
    EXPECT_FLOAT_EQ(eye.farClipPlane, 100);
}

// Each case has a single fault. The expected text is a part of the message, so the loader may put
// more around it, such as the file's name.
TEST_F(RenderDataTest, BadFieldsNameComponentAndField) {
    struct Case {
        Json component;
        const char* message;
    } cases[] = {
        {{{"type", "Animator"}, {"parameters", {{"Walk", 1}}}}, "Animator.parameters: parameter \"Walk\": expected true or false"},
        {{{"type", "Animator"}, {"parameters", {"Walk"}}}, "Animator.parameters: expected an object"},
        {{{"type", "Animation"}, {"clips", {{{"name", "Open"}}}}}, "Animation.clips: item 0: length"},
        {{{"type", "Animation"}, {"clips", {{{"name", "Open"}, {"length", 1}, {"speed", 2}}}}}, "unknown field \"speed\""},
        {{{"type", "MeshRenderer"}, {"materials", {"nothing"}}}, "MeshRenderer.materials: item 0: no Material asset named \"nothing\""},
    };
    StartEngine();
    // One engine serves all cases, so a refused load must leave it able to take the next.
    for (auto& c : cases) {
        EXPECT_FALSE(engine->LoadJsonNow({{"name", "bad"}, {"objects", One("Thing", c.component)}}, "bad.json"));
        EXPECT_THAT(engine->LastLoadError(), HasSubstr(c.message)) << c.component.dump();
    }
}

// A light's kind comes from the scene file like any other field; a kind the renderer does not
// know is refused.
TEST_F(RenderDataTest, LightTypeField) {
    Load(One("Lamp", {{"type", "Light"}, {"lightType", "spot"}}));
    Light& lamp = Get<Light>("Lamp");
    EXPECT_EQ(lamp.lightType, LightType::Spot);
    // Turned back into text, the value is the same word the scene file uses.
    EXPECT_EQ(lamp.Type()->FindField("lightType")->toString(lamp), "spot");
    EXPECT_FALSE(engine->LoadJsonNow({{"name", "bad"}, {"objects", One("Lamp", {{"type", "Light"}, {"lightType", "area"}})}},
                                     "bad.json"));
    // The message lists the accepted words and repeats the wrong one.
    EXPECT_THAT(engine->LastLoadError(), HasSubstr("expected \"point\", \"spot\" or \"directional\", got \"area\""));
}

// ---- Camera::Main ----

class CameraMainTest : public test::EngineFixture {};

TEST_F(CameraMainTest, PrefersTheTaggedActiveEnabledCamera) {
    // Active belongs to the object and enabled to the camera; either one being off rules the
    // camera out.
    auto cam = [](const std::string& name, const std::string& tag, bool active = true, bool enabled = true) {
        return Json{{"name", name}, {"tag", tag}, {"active", active},
                    {"components", {{{"type", "Camera"}, {"enabled", enabled}}}}};
    };
    // A tagged camera wins even when it is listed second. If it is switched off, or none is
    // tagged, the first usable camera in scene order is taken: with A disabled and B inactive,
    // that is C.
    struct Case {
        Json objects;
        const char* expected;  // "" for none
    } cases[] = {
        {{cam("A", "Untagged"), cam("B", "MainCamera")}, "B"},
        {{cam("A", "Untagged"), cam("B", "Untagged")}, "A"},
        {{cam("A", "MainCamera", true, false), cam("B", "Untagged")}, "B"},
        {{cam("A", "MainCamera", false), cam("B", "Untagged")}, "B"},
        {{cam("A", "Untagged", true, false), cam("B", "Untagged", false), cam("C", "Untagged")}, "C"},
        {{cam("A", "Untagged", false)}, ""},
        {Json::array(), ""},
    };
    // Has to stand before the first Load, which starts the engine.
    EXPECT_EQ(Camera::Main(), nullptr);  // no engine yet
    for (auto& c : cases) {
        Load(c.objects);
        Camera* main = Camera::Main();
        // A null result is compared as an empty name, so one table covers scenes with and without
        // a usable camera.
        EXPECT_EQ(main ? main->gameObject->name : "", c.expected) << c.objects.dump();
    }
}

}  // namespace
}  // namespace dh
