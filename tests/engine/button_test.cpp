/*
 * Loads small JSON scenes in which a button is wired to operations on other objects, presses it,
 * and checks what the targets did. The targets write into the Events() list through Record(), so
 * one ordered list shows which calls ran, in what order and with which converted arguments.
 * LoadButton() builds the scene around wiring text, usually made by Call(), and hands back the
 * live Button. The last test needs no engine: it sets up sliders directly and checks the value
 * that SetValue() stores.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"

namespace dh {
namespace {

using test::Events;
using test::Record;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The operations differ in parameter type (none, string, float, int), so a wiring argument has to
// be converted on the way in. The type object below makes them reachable by name from scene JSON.
class TestButtonTarget : public Component {
public:
    void Ring() { Record("ring"); }
    void Say(std::string text) { Record("say " + text); }
    void SetVolume(float volume) { Record("volume " + FloatToString(volume)); }
    void SetLevel(int level) { Record("level " + std::to_string(level)); }
    // Switches off the parent of the very button whose wiring is running, which puts that button
    // in its blocked state halfway through its own list.
    void HideCanvas() {
        Record("hide");
        Scenes::Active().Find("Canvas")->SetActive(false);
    }
};
const ComponentType<TestButtonTarget> testButtonTargetType{
    "TestButtonTarget",
    {},
    {Operation("Ring", &TestButtonTarget::Ring), Operation("Say", &TestButtonTarget::Say),
     Operation("SetVolume", &TestButtonTarget::SetVolume), Operation("SetLevel", &TestButtonTarget::SetLevel),
     Operation("HideCanvas", &TestButtonTarget::HideCanvas)}};

// A button "Canvas/Go" wired with the given calls, and two targets, "Speaker" and "Bell".
class Buttons : public test::EngineFixture {
protected:
    // The text in calls is pasted unchanged between the brackets of onClick, so it must be a
    // comma-separated list of JSON objects. Speaker and Bell are roots outside Canvas and stay
    // active when Canvas is hidden.
    Button& LoadButton(const std::string& calls) {
        Load(nlohmann::json::parse(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Go", "components": [{"type": "Button", "onClick": [)" + calls + R"(]}]}]},
            {"name": "Speaker", "components": [{"type": "TestButtonTarget"}]},
            {"name": "Bell", "components": [{"type": "TestButtonTarget"}]}])"));
        return Get<Button>("Canvas/Go");
    }
};

// arg is raw JSON, not plain text: a string needs its own quotes, as in "\"hello\"", while 12 goes
// in as a number. An empty arg leaves the key out altogether, which is how a call without an
// argument is written.
std::string Call(const std::string& target, const std::string& operation, const std::string& arg = "") {
    return R"({"target": ")" + target + R"(", "component": "TestButtonTarget", "operation": ")" + operation + "\"" +
           (arg.empty() ? "" : ", \"arg\": " + arg) + "}";
}

TEST_F(Buttons, PressRunsTheWholeWiringInOrderWithEachArgumentType) {
    // Arguments follow the operation's parameter type, not the JSON type: the number 12 reaches
    // Say as the text "12", the text "0.5" reaches SetVolume as a float, and Say without an
    // argument gets an empty string.
    Button& button = LoadButton(Call("Speaker", "Ring") + ", " + Call("Speaker", "Say", "\"hello\"") + ", " +
                                Call("Bell", "Say", "12") + ", " + Call("Speaker", "Say") + ", " +
                                Call("Speaker", "SetVolume", "0.25") + ", " + Call("Speaker", "SetVolume", "\"0.5\"") +
                                ", " + Call("Bell", "SetLevel", "3"));
    button.Press();
    EXPECT_THAT(Events(), ElementsAre("ring", "say hello", "say 12", "say ", "volume 0.25", "volume 0.5", "level 3"));
    // Describe() shows a string argument without its quotes.
    EXPECT_EQ(button.onClick[1].Describe(), "Speaker:TestButtonTarget.Say(hello)");
    EXPECT_EQ(button.onClick[6].Describe(), "Bell:TestButtonTarget.SetLevel(3)");
    EXPECT_TRUE(engine->Errors().empty());
}

TEST_F(Buttons, ANonInteractableInactiveOrDisabledButtonDoesNothing) {
    struct Case {
        const char* what;
        std::function<void(Button&)> block;
    };
    // The parent case matters because the button's own object stays switched on there; only its
    // place under an inactive Canvas blocks it.
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"inactive object", [](Button& b) { b.gameObject->SetActive(false); }},
        {"inactive parent", [](Button& b) { b.gameObject->Parent()->SetActive(false); }},
        {"disabled component", [](Button& b) { b.enabled = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading again in each pass gives a fresh button, so the block of one case does not carry
        // over to the next.
        Button& button = LoadButton(Call("Speaker", "Ring"));
        c.block(button);
        button.Press();
        EXPECT_TRUE(Events().empty());
        button.Invoke();  // the console's way in skips the checks
        EXPECT_THAT(Events(), ElementsAre("ring"));
        // The list outlives the reload, so the recorded "ring" must go before the next case
        // expects an empty list.
        Events().clear();
    }
}

TEST_F(Buttons, AWiringThatHidesItsOwnButtonStillRunsToTheEnd) {
    // Whether the button may act is decided once, before the first call. The first press therefore
    // records "hide" and still reaches Bell; the second finds Canvas inactive and adds nothing.
    Button& button = LoadButton(Call("Speaker", "HideCanvas") + ", " + Call("Bell", "Ring"));
    button.Press();
    button.Press();
    EXPECT_THAT(Events(), ElementsAre("hide", "ring"));
}

TEST_F(Buttons, ACallWhoseTargetIsGoneIsReportedAgainstTheButtonAndTheRestRuns) {
    Button& button = LoadButton(Call("Bell", "Ring") + ", " + Call("Speaker", "Ring"));
    // The frame between Destroy() and the presses lets the destruction finish, so onClick[0] then
    // refers to an object that is gone.
    Destroy(Object("Bell"));
    engine->Frame();
    for (int i = 0; i < 3; ++i) button.Press();
    EXPECT_THAT(Events(), ElementsAre("ring", "ring", "ring"));
    // Three presses meet the dead reference three times but leave a single error, so a broken
    // wiring does not flood the list.
    ASSERT_EQ(engine->Errors().size(), 1u);
    EXPECT_THAT(engine->Errors()[0], HasSubstr("Button on Canvas/Go"));
    EXPECT_THAT(engine->Errors()[0], HasSubstr("reference 'onClick[0]' points to a destroyed object"));
}

TEST_F(Buttons, AWiringCanSwitchAnObjectOnOrOff) {
    // GameObject is accepted in place of a component name, and SetActive takes a JSON bool or its
    // text. Speaker is the target of the last two calls, so the later one settles its state.
    Button& button = LoadButton(R"({"target": "Bell", "component": "GameObject", "operation": "SetActive", "arg": false},
                                   {"target": "Speaker", "component": "GameObject", "operation": "SetActive", "arg": "false"},
                                   {"target": "Speaker", "component": "GameObject", "operation": "SetActive", "arg": true})");
    button.Press();
    EXPECT_FALSE(Object("Bell").activeSelf());
    EXPECT_TRUE(Object("Speaker").activeSelf());
    EXPECT_EQ(button.onClick[0].Describe(), "Bell:GameObject.SetActive(false)");

    StartEngine();
    // The three wirings fail for an operation that GameObject does not offer, a missing argument
    // and a number where a bool is needed. Bell exists in the scene, so the target is not the
    // cause. They are refused at load time, before any press.
    for (const char* bad : {R"({"target": "Bell", "component": "GameObject", "operation": "Destroy"})",
                            R"({"target": "Bell", "component": "GameObject", "operation": "SetActive"})",
                            R"({"target": "Bell", "component": "GameObject", "operation": "SetActive", "arg": 1})"}) {
        EXPECT_FALSE(engine->LoadJsonNow(
            nlohmann::json::parse(std::string(R"({"name": "bad", "objects": [{"name": "Bell"}, {"name": "Go", "components": [{"type": "Button", "onClick": [)") +
                                  bad + "]}]}]}"),
            "bad.json"));
        EXPECT_THAT(engine->LastLoadError(), HasSubstr("Button.onClick")) << bad;
    }
}

TEST(Slider, SetValueClampsToTheRangeAndRoundsWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float in, out;
    };
    // Clamping and rounding combine: with whole numbers in [0, 10], 3.4 becomes 3, 3.6 becomes 4
    // and 12.7 ends at 10. A value on the limit, such as -2 in [-2, 2], is kept.
    const Case cases[] = {
        {0, 1, false, 0.4f, 0.4f}, {0, 1, false, -1, 0},  {0, 1, false, 2, 1},     {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.6f, 4},    {0, 10, true, 12.7f, 10}, {1, 5, true, -3, 1},   {-2, 2, false, -2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " in [" << c.min << ", " << c.max << "]" << (c.whole ? " whole" : ""));
        Slider slider;
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValue(c.in);
        EXPECT_EQ(slider.value, c.out);
    }
    // Buttons and the console reach it by name with the value as text.
    Slider slider;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    ComponentRegistry::Instance().Find("Slider")->FindOperation("SetValue")->invoke(slider, "7.6");
    EXPECT_EQ(slider.value, 8);
}

}  // namespace
}  // namespace dh
