/*
 * Runs small JSON scenes through the engine frame by frame and compares a shared event log with
 * the order expected of starts, fixed steps, updates, routines, destruction and scene loads. The
 * probe components and the probe system append to that log through Record, and tests read it back
 * through Events, clearing it first where earlier frames would add noise. Hooks on the probes let
 * a test destroy, create, wake or load something in the middle of a frame. The last tests leave
 * the log aside and check the fixed step count, scaled against real time, the static services and
 * the seeded random numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"
#include "engine/ui/Button.h"

namespace dh {
namespace {

using test::Events;
using test::Record;
using ::testing::ElementsAre;

// Records what the engine does to it; tests hang extra behaviour on the hooks.
class TestLifeProbe : public Component {
public:
    // Registered below as a field, so the scene JSON can set it; it tells the log entries of
    // several probes apart.
    std::string label;
    // Empty unless a test sets them. They run inside the engine's own pass, and the lambdas
    // capture test locals by reference, so those locals must outlive the frames that call them.
    std::function<void()> onStart, onUpdate;
    void Start() override {
        // Logged before the hook runs, so whatever the hook records comes after this entry.
        Record("start " + label);
        if (onStart) onStart();
    }
    void Update() override {
        Record("update " + label);
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override { Record("destroy " + label); }
};
// Scenes name the component by this string and fill the label by this field name, so both must
// match the JSON in the tests.
const ComponentType<TestLifeProbe> testLifeProbeType{"TestLifeProbe", {Field("label", &TestLifeProbe::label)}};

// Puts scene loads, unloads and fixed steps into the same log as the component events, so their
// order can be compared.
class TestOrderSystem : public EngineSystem {
public:
    // Counted here as well as in the engine, so a test can check that the engine's own step count
    // matches the calls that arrive.
    int steps = 0;
    float lastDt = 0;
    void OnSceneLoaded(Scene& scene) override { Record("loaded " + scene.name); }
    void OnSceneUnloading(Scene& scene) override { Record("unloading " + scene.name); }
    void FixedStep(Scene&, float dt) override {
        ++steps;
        lastDt = dt;
        Record("fixed");
    }
};

// An endless coroutine that logs once per resume and nothing before the first await. The label is
// taken by value because the coroutine keeps its own copy across suspensions; a reference to the
// caller's temporary string would dangle.
Routine Ticker(std::string label) {
    for (;;) {
        co_await NextFrame();
        Record("routine " + label);
    }
}

class Lifecycle : public test::EngineFixture {
protected:
    TestLifeProbe& ProbeAt(const std::string& path) { return Get<TestLifeProbe>(path); }
};

// An object's own flag and its state in the hierarchy are separate: switching a parent off darkens
// the children without touching their flags.
TEST_F(Lifecycle, ObjectsKeepNameTagAndActiveStateThroughTheHierarchy) {
    Load(R"([{"name": "House", "tag": "Building", "children": [
                {"name": "Hall", "children": [{"name": "Lamp", "tag": "Light"}]}]},
             {"name": "Shed", "active": false}])"_json);
    GameObject& house = Object("House");
    GameObject& lamp = Object("House/Hall/Lamp");
    EXPECT_EQ(lamp.name, "Lamp");
    EXPECT_EQ(lamp.tag, "Light");
    EXPECT_EQ(house.tag, "Building");
    // Hall has no tag in the JSON, so this is the default.
    EXPECT_EQ(Object("House/Hall").tag, "Untagged");
    EXPECT_EQ(lamp.Path(), "House/Hall/Lamp");
    EXPECT_FALSE(Object("Shed").activeSelf());
    EXPECT_FALSE(Object("Shed").activeInHierarchy());

    house.SetActive(false);
    EXPECT_TRUE(lamp.activeSelf());
    EXPECT_FALSE(lamp.activeInHierarchy());
    // Switched off while the house is already dark, so that switching the house on again brings
    // back Hall but not the lamp.
    lamp.SetActive(false);
    house.SetActive(true);
    EXPECT_TRUE(Object("House/Hall").activeInHierarchy());
    EXPECT_FALSE(lamp.activeInHierarchy());  // its own flag still holds it off
    lamp.SetActive(true);
    EXPECT_TRUE(lamp.activeInHierarchy());
}

// Destruction is requested in the middle of a frame, and the object stays usable until the updates
// are over.
TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    Load(R"([{"name": "Crate", "components": [{"type": "TestLifeProbe", "label": "crate"}], "children": [
                {"name": "Lid", "components": [{"type": "TestLifeProbe", "label": "lid"}]}]},
             {"name": "Hammer", "components": [{"type": "TestLifeProbe", "label": "hammer"}]}])"_json);
    // Gets the start entries out of the way, so the frame under test logs updates and destruction
    // alone.
    engine->Frame();
    // A handle that reads as false once its object is gone, so it can be tested after the
    // destruction, when a plain reference would dangle.
    Ref<GameObject> lid(&Object("Crate/Lid"));
    std::size_t before = engine->CurrentScene().Objects().size();
    // Hammer comes last in scene order, so crate and lid have already updated when it asks for the
    // destruction.
    ProbeAt("Hammer").onUpdate = [&] {
        Destroy(Object("Crate"));
        Record(lid ? "lid still there" : "lid gone");
    };
    Events().clear();
    engine->Frame();
    // The lid outlives the request, and the parent is destroyed before its child.
    EXPECT_THAT(Events(), ElementsAre("update crate", "update lid", "update hammer", "lid still there",
                                      "destroy crate", "destroy lid"));
    EXPECT_FALSE(lid);
    EXPECT_EQ(engine->CurrentScene().Find("Crate"), nullptr);
    // Crate and Lid both leave the list although Destroy was called on the crate alone.
    EXPECT_EQ(engine->CurrentScene().Objects().size(), before - 2);

    // The hook looks up Crate by path, and that object no longer exists in the next frame.
    ProbeAt("Hammer").onUpdate = nullptr;
    Events().clear();
    engine->Frame();
    EXPECT_THAT(Events(), ElementsAre("update hammer"));
}

TEST_F(Lifecycle, FindFirstSkipsInactiveObjectsUnlessAskedAndNeverFindsDestroyedOnes) {
    Load(R"([{"name": "Hidden", "active": false, "components": [{"type": "TestLifeProbe", "label": "hidden"}]},
             {"name": "Holder", "children": [
                {"name": "Inner", "components": [{"type": "TestLifeProbe", "label": "inner"}]}]}])"_json);
    Scene& scene = engine->CurrentScene();
    ASSERT_NE(scene.FindFirst<TestLifeProbe>(), nullptr);
    // Hidden stands first in the scene, so getting "inner" shows that it was passed over, not just
    // placed later.
    EXPECT_EQ(scene.FindFirst<TestLifeProbe>()->label, "inner");
    // The free function searches the current scene; with inactive objects included, the first in
    // scene order wins.
    EXPECT_EQ(FindFirst<TestLifeProbe>(true)->label, "hidden");

    Object("Holder").SetActive(false);  // the child goes dark with its parent
    EXPECT_EQ(scene.FindFirst<TestLifeProbe>(), nullptr);
    // Two matches: Hidden is off by its own flag, Inner through its parent.
    EXPECT_EQ(scene.FindAll<TestLifeProbe>(true).size(), 2u);

    Destroy(Object("Hidden"));  // gone for searches at once, even before the frame ends
    EXPECT_EQ(scene.FindFirst<TestLifeProbe>(true)->label, "inner");
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAndUpdatesFollowSceneOrder) {
    Load(R"([{"name": "Hall", "components": [{"type": "TestLifeProbe", "label": "hall"}], "children": [
                {"name": "Lamp", "components": [{"type": "TestLifeProbe", "label": "lamp"}]}]},
             {"name": "Yard", "components": [{"type": "TestLifeProbe", "label": "yard"}]}])"_json);
    // The three starts come before the first update of any probe, and the second frame adds
    // updates but no starts.
    engine->Frames(2);
    EXPECT_THAT(Events(), ElementsAre("start hall", "start lamp", "start yard", "update hall", "update lamp",
                                      "update yard", "update hall", "update lamp", "update yard"));

    // An object made during an Update joins after its parent's subtree and starts next frame.
    bool made = false;
    ProbeAt("Yard").onUpdate = [&] {
        // exchange returns the old value: false on the first call, which goes on to create the
        // bulb, and true from then on, which returns at once.
        if (std::exchange(made, true)) return;
        GameObject& bulb = engine->CurrentScene().CreateObject("Bulb", &Object("Hall"));
        // The label is set after the component exists, yet in time for the log, because Start
        // waits for the next frame.
        bulb.AddComponent<TestLifeProbe>().label = "bulb";
    };
    Events().clear();
    engine->Frames(2);
    EXPECT_THAT(Events(), ElementsAre("update hall", "update lamp", "update yard", "start bulb", "update hall",
                                      "update lamp", "update bulb", "update yard"));
}

// Covers three ways of holding a component back; in each, the wait must end in exactly one Start.
TEST_F(Lifecycle, StartWaitsUntilTheComponentIsActiveAndEnabled) {
    struct Case {
        const char* what;
        const char* objects;
        // Looks its object up when called, so it acts on the scene loaded for its own case.
        std::function<void()> wake;
    };
    const Case cases[] = {
        {"inactive object", R"([{"name": "Box", "active": false, "components": [{"type": "TestLifeProbe", "label": "box"}]}])",
         [this] { Object("Box").SetActive(true); }},
        {"inactive parent",
         R"([{"name": "Shelf", "active": false, "children": [
              {"name": "Box", "components": [{"type": "TestLifeProbe", "label": "box"}]}]}])",
         [this] { Object("Shelf").SetActive(true); }},
        {"disabled component",
         R"([{"name": "Box", "components": [{"type": "TestLifeProbe", "label": "box", "enabled": false}]}])",
         [this] { ProbeAt("Box").enabled = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(nlohmann::json::parse(c.objects));
        // Drops entries left by the previous case, so the silence checked next belongs to this
        // scene.
        Events().clear();
        engine->Frames(3);
        EXPECT_TRUE(Events().empty());
        c.wake();
        engine->Frames(2);
        // Two frames after waking give one start and two updates; the three idle frames are not
        // made up for.
        EXPECT_THAT(Events(), ElementsAre("start box", "update box", "update box"));
    }
}

// Of the six frames after the log is cleared, two find the box both enabled and active, which
// gives two updates. A third entry, such as a second start, would fail the match.
TEST_F(Lifecycle, DisabledOrDeactivatedComponentsPauseWithoutStartingAgain) {
    Load(R"([{"name": "Box", "components": [{"type": "TestLifeProbe", "label": "box"}]}])"_json);
    engine->Frame();
    TestLifeProbe& box = ProbeAt("Box");
    Events().clear();
    box.enabled = false;
    engine->Frames(2);
    box.enabled = true;
    engine->Frame();
    Object("Box").SetActive(false);
    engine->Frames(2);
    Object("Box").SetActive(true);
    engine->Frame();
    EXPECT_THAT(Events(), ElementsAre("update box", "update box"));
    EXPECT_TRUE(box.IsActiveAndEnabled());
}

TEST_F(Lifecycle, OneFrameStartsRunsFixedStepsUpdatesRoutinesDestroysThenTheLoad) {
    // This scene is entry 0 of the catalog written next, the one RequestLoad(0) asks for below.
    WriteScene("next.json", "next", R"([{"name": "Newcomer", "components": [{"type": "TestLifeProbe", "label": "n"}]}])"_json);
    WriteCatalog({"next.json"});
    StartEngine();
    auto system = std::make_unique<TestOrderSystem>();
    engine->AddSystem(std::move(system));
    // The objects are listed as C, A, B, so an order by name would not match the expected log.
    Load(R"([{"name": "C", "components": [{"type": "TestLifeProbe", "label": "c"}]},
             {"name": "A", "components": [{"type": "TestLifeProbe", "label": "a"}]},
             {"name": "B", "active": false, "components": [{"type": "TestLifeProbe", "label": "b"}]}])"_json,
         "first");
    // Set between Load and the first frame, because Start runs in that frame and would otherwise
    // find no hook.
    ProbeAt("A").onStart = [&] { ProbeAt("A").StartRoutine(Ticker("a")); };
    engine->Frame(0.02);

    // B has not been active before, so its Start opens the measured frame.
    Object("B").SetActive(true);
    // Both requests are made during A's Update, but B still updates and the routine still runs
    // before either takes effect.
    ProbeAt("A").onUpdate = [&] {
        Destroy(Object("C"));
        engine->RequestLoad(0);
    };
    Events().clear();
    // 0.04 s holds two steps of 0.02 s, hence two "fixed" entries before the updates.
    engine->Frame(0.04);
    // C goes at the end of the frame, ahead of the load; A and B go with the old scene, after its
    // unloading call. The newcomer's start is absent, so it does not begin in the frame that loads
    // it.
    EXPECT_THAT(Events(), ElementsAre("start b", "fixed", "fixed", "update c", "update a", "update b", "routine a",
                                      "destroy c", "unloading first", "destroy a", "destroy b", "loaded next"));
    EXPECT_EQ(engine->CurrentScene().name, "next");
}

// Records the calls that reach it; the trigger case hangs the switch on its enter event.
class TestEventProbe : public Component {
public:
    std::string label;
    std::function<void()> onEnter;
    void Start() override { Record("start " + label); }
    void Update() override { Record("update " + label); }
    void OnTriggerEnter(Collider&) override {
        Record("enter " + label);
        if (onEnter) onEnter();
    }
    void Poke() { Record("poke " + label); }
};
// Poke is registered as an operation so that the button's JSON can call it by name.
const ComponentType<TestEventProbe> testEventProbeType{
    "TestEventProbe", {Field("label", &TestEventProbe::label)}, {Operation("Poke", &TestEventProbe::Poke)}};

// Holds a reference across the suspension, so the object must still exist when the next frame
// resumes the routine.
Routine WakeNextFrame(GameObject& object) {
    co_await NextFrame();
    object.SetActive(true);
}

// The sleeper lies inside the switch's volume, so it meets a trigger event in the first physics
// step after it wakes; whatever wakes it mid-frame, its Start comes first.
TEST_F(Lifecycle, StartRunsBeforeAnyEventUpdateOrButtonCallOfAnObjectWokenMidFrame) {
    // The Walker waits at x = 10, clear of the switch's volume until the first case moves it to
    // the origin. The Panel makes two calls in order: the first wakes the Sleeper, the second
    // pokes it.
    const auto scene = R"([
      {"name": "Switch", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                        {"type": "TestEventProbe", "label": "switch"}]},
      {"name": "Walker", "position": [10, 0, 0],
       "components": [{"type": "SphereCollider", "kinematicBody": true, "radius": 0.5}]},
      {"name": "Sleeper", "active": false,
       "components": [{"type": "SphereCollider", "kinematicBody": true, "radius": 0.5},
                      {"type": "TestEventProbe", "label": "sleeper"}]},
      {"name": "Panel", "components": [{"type": "Button", "onClick": [
         {"target": "Sleeper", "component": "GameObject", "operation": "SetActive", "arg": true},
         {"target": "Sleeper", "component": "TestEventProbe", "operation": "Poke"}]}]}])"_json;
    struct Case {
        const char* what;
        std::function<void()> wake;
        std::vector<std::string> sleeper;
    };
    const Case cases[] = {
        // Two steps in one frame: the walker's enter in the first wakes the sleeper, which meets
        // the volume in the second.
        {"by a trigger event",
         [&] {
             Get<TestEventProbe>("Switch").onEnter = [&] { Object("Sleeper").SetActive(true); };
             Object("Walker").transform.localPosition = {0, 0, 0};
             engine->Frame(0.04);
         },
         {"start sleeper", "enter sleeper", "update sleeper"}},
        {"by a button",
         [&] {
             // Both calls come from one press, so Start has to run between them, before the poke
             // reaches the sleeper.
             Get<Button>("Panel").Press();
             engine->Frame(0.02);
         },
         {"start sleeper", "poke sleeper", "enter sleeper", "update sleeper"}},
        // The routine runs after the updates; the sleeper's first step is the next frame's.
        {"by a routine",
         [&] {
             Get<TestEventProbe>("Switch").StartRoutine(WakeNextFrame(Object("Sleeper")));
             // Two default frames of 1/60 s add up to about 0.033 s, enough for one step of 0.02
             // s, which falls in the second frame.
             engine->Frames(2);
         },
         {"start sleeper", "enter sleeper", "update sleeper"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading afresh puts the Sleeper back to inactive, the Walker back to x = 10 and the hook
        // back to empty.
        Load(scene);
        // Lets the switch start and settles one physics step before the log is cleared.
        engine->Frame(0.02);
        Events().clear();
        c.wake();
        std::vector<std::string> sleeper;
        // The switch logs entries too; the order among the sleeper's own is what counts here.
        for (const std::string& e : Events())
            if (e.ends_with(" sleeper")) sleeper.push_back(e);
        EXPECT_EQ(sleeper, c.sleeper);
    }
}

TEST_F(Lifecycle, FixedStepsAreTwoHundredthsOfGameTime) {
    struct Case {
        double frameDelta;
        int frames;
        float timeScale;
        // Frames times delta times scale, divided by 0.02: 60 frames of 1/60 s at scale 0.5 make
        // 0.5 s of game time, so 25 steps. At 0.1 s a frame has to run five steps, while at 1/144
        // s many frames run none.
        long steps;
    };
    const Case cases[] = {
        {1.0 / 60, 60, 1, 50}, {1.0 / 30, 30, 1, 50}, {1.0 / 144, 144, 1, 50},
        {0.1, 10, 1, 50},      {1.0 / 60, 60, 0.5f, 25}, {1.0 / 60, 60, 2, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.frameDelta << " s at scale " << c.timeScale);
        // A new engine for each case, so the step count begins at zero.
        StartEngine();
        auto owned = std::make_unique<TestOrderSystem>();
        // AddSystem takes the ownership, so this plain pointer is kept for reading the counters
        // while that engine lives.
        TestOrderSystem* system = owned.get();
        engine->AddSystem(std::move(owned));
        Load();
        Time::SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) engine->Frame(c.frameDelta);
        EXPECT_EQ(engine->time.fixedStepCount, c.steps);
        EXPECT_EQ(system->steps, c.steps);
        // The time scale changes how many steps run, not how long a step is.
        EXPECT_EQ(system->lastDt, 0.02f);
    }
}

TEST_F(Lifecycle, TimeScaleZeroFreezesGameTimeButNotRealTimeOrFrames) {
    Load();
    // Half a second is 30 frames of 1/60 s and 25 fixed steps.
    engine->Seconds(0.5);
    double frozenAt = Time::Now();
    long steps = engine->time.fixedStepCount;
    EXPECT_NEAR(frozenAt, 0.5, 1e-9);
    EXPECT_EQ(steps, 25);

    Time::SetTimeScale(0);
    engine->Frames(30);
    // Compared exactly: frozen time may not creep by even a rounding error.
    EXPECT_EQ(Time::Now(), frozenAt);
    EXPECT_EQ(engine->time.fixedStepCount, steps);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_NEAR(engine->time.unscaledTime, 1.0, 1e-9);
    // 30 frames before the freeze and 30 during it; frozen frames still count.
    EXPECT_EQ(Time::FrameCount(), 60);

    Time::SetTimeScale(1);
    engine->Seconds(0.5);
    EXPECT_NEAR(Time::Now(), 1.0, 1e-9);
    // 25 steps from before the freeze and 25 after it; the frozen half second is not caught up.
    EXPECT_EQ(engine->time.fixedStepCount, 50);
}

TEST_F(Lifecycle, ApplicationLightingAndTimeServicesActOnTheRunningEngine) {
    StartEngine();
    Application::OpenURL("https://example.org/first");
    std::vector<std::string> handedOver;
    // Set between the two calls: both addresses are listed in openedUrls, but the opener receives
    // just the second.
    engine->urlOpener = [&](const std::string& url) { handedOver.push_back(url); };
    Application::OpenURL("https://example.org/second");
    EXPECT_THAT(engine->openedUrls, ElementsAre("https://example.org/first", "https://example.org/second"));
    EXPECT_THAT(handedOver, ElementsAre("https://example.org/second"));
    EXPECT_EQ(test::CountLogLines(*engine, "https://example.org/first"), 1);

    EXPECT_FALSE(engine->quitRequested);
    // Quit raises a flag and returns, so the test carries on with the same engine.
    Application::Quit();
    EXPECT_TRUE(engine->quitRequested);

    Lighting::SetAmbientIntensity(0.35f);
    EXPECT_EQ(Lighting::AmbientIntensity(), 0.35f);
    // The value read before any rate has been set.
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(engine->targetFrameRate, 30);
    Time::SetTimeScale(-2);  // a negative scale would run time backwards
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Application::PersistentDataPath(), DataDir());
}

TEST_F(Lifecycle, RandomServiceRepeatsForTheSameSeed) {
    // Mixes the integer range, the float range and the unit value, so that the three kinds of draw
    // must repeat together, in the same order.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 4; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Range(-5.0f, 5.0f));
            values.push_back(Random::Value());
        }
        return values;
    };
    StartEngine(7);
    auto first = draw();
    // Starting again with the same seed restarts the sequence, whatever was drawn before.
    StartEngine(7);
    EXPECT_EQ(draw(), first);
    StartEngine(8);
    EXPECT_NE(draw(), first);
}

}  // namespace
}  // namespace dh
