/*
 * Checks coroutines that components run through StartRoutine. A routine runs at once up to its
 * first wait, then is resumed by the engine after the updates of later frames until it returns,
 * throws or loses its object. The tests drive frames by hand and compare recorded events, frame
 * numbers and the scene's RoutineCount, so a routine that is resumed once too often or left behind
 * shows up. Unless a test passes its own frame length, the figures assume 60 frames per second.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {
namespace {

using test::Events;
using test::Record;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TestRoutineProbe : public Component {
public:
    // Hooks that let a test start routines or destroy objects from inside the engine's own calls;
    // an empty one is skipped.
    std::function<void()> onStart, onUpdate, onDestroy;
    int updates = 0;
    void Start() override {
        if (onStart) onStart();
    }
    void Update() override {
        ++updates;
        Record("update");
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
    void Begin();
};
const ComponentType<TestRoutineProbe> testRoutineProbeType{
    "TestRoutineProbe", {}, {Operation("Begin", &TestRoutineProbe::Begin)}};

// The name is taken by value because a coroutine keeps its parameters in its own frame; a
// reference would dangle once the caller's temporary string is gone.
Routine Ticker(std::string name) {
    for (;;) {
        co_await NextFrame();
        Record(name);
    }
}

void TestRoutineProbe::Begin() { StartRoutine(Ticker("from operation")); }

// Writes the frame number on which the wait ended. The pointer is used only after the wait, so its
// target has to live until then.
Routine MarkAfter(double seconds, long* resumedFrame) {
    co_await WaitSeconds(seconds);
    *resumedFrame = Time::FrameCount();
}

int Count(const std::string& event) {
    return static_cast<int>(std::count(Events().begin(), Events().end(), event));
}

class Routines : public test::EngineFixture {
protected:
    TestRoutineProbe& Probe(const std::string& path = "Probe") { return Get<TestRoutineProbe>(path); }
    void LoadProbe() { Load(R"([{"name": "Probe", "components": [{"type": "TestRoutineProbe"}]}])"_json); }
};

TEST_F(Routines, WaitSecondsResumesOnTheFirstFrameWhoseGameTimeHasPassedTheWait) {
    struct Case {
        double seconds, frameDelta;
        long frames;  // frames after the start until the routine resumes
    };
    // The expected count is the first whole number of frames that covers the wait. For 0.03 s at
    // 1/60 s, one frame gives 0.0167 and two give 0.0333, so 2; for 1.0 s at 0.3 s, three give
    // 0.9, so 4. A wait of 0 still takes one frame, and 2.0 s must take exactly 120 despite
    // rounding in the sum.
    const Case cases[] = {
        {2.0, 1.0 / 60, 120}, {0.1, 1.0 / 60, 6}, {0.5, 1.0 / 30, 15},
        {0.03, 1.0 / 60, 2},  {0.0, 1.0 / 60, 1}, {1.0, 0.3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at frames of " << c.frameDelta << " s");
        LoadProbe();
        for (int i = 0; i < 7; ++i) engine->Frame(c.frameDelta);  // the wait counts from its start
        long startFrame = Time::FrameCount();
        long resumed = -1;
        Probe().StartRoutine(MarkAfter(c.seconds, &resumed));
        // The 3 spare frames let a routine that resumes late report its real frame, which tells
        // more than the initial -1.
        for (long i = 0; i < c.frames + 3; ++i) engine->Frame(c.frameDelta);
        EXPECT_EQ(resumed - startFrame, c.frames);
    }
}

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenAfterTheUpdatesOfLaterFrames) {
    LoadProbe();
    bool open = false;
    // The flag comes in as a parameter and not as a capture: captures live in the lambda object,
    // while parameters are copied into the coroutine's frame.
    auto steps = [](bool* flag) -> Routine {
        Record("begin");
        co_await NextFrame();
        Record("next frame");
        co_await WaitUntil([flag] { return *flag; });
        Record("condition met");
        co_await WaitUntil([] { return true; });
        Record("a true condition does not wait");
    };
    Probe().StartRoutine(steps(&open));
    EXPECT_THAT(Events(), ElementsAre("begin"));
    // The first frame passes NextFrame and reaches WaitUntil; the second finds the flag still
    // false, which is the lone second "update" in the list below.
    engine->Frames(2);
    Probe().onUpdate = [&] { open = true; };  // set during the updates: met in the same frame
    engine->Frame();
    EXPECT_THAT(Events(), ElementsAre("begin", "update", "next frame", "update", "update", "condition met",
                                      "a true condition does not wait"));
    EXPECT_EQ(engine->CurrentScene().RoutineCount(), 0u);
}

TEST_F(Routines, SeveralEndlessRoutinesRunSideBySideWhereverTheyWereStarted) {
    LoadProbe();
    TestRoutineProbe& probe = Probe();
    long resumed = -1;
    probe.onStart = [&] {
        probe.StartRoutine(Ticker("from start"));
        probe.StartRoutine(MarkAfter(2.0, &resumed));
    };
    probe.onUpdate = [&] {
        if (probe.updates == 1) probe.StartRoutine(Ticker("from update"));
    };
    engine->Frame();
    probe.Type()->FindOperation("Begin")->invoke(probe, "");
    // Two routines from Start, one from the first Update and one from the operation, which ran
    // between frames.
    EXPECT_EQ(engine->CurrentScene().RoutineCount(), 4u);
    engine->Frames(200);
    // 200 and not 201: the routine started during frame 1 is not resumed in that same frame, so
    // its ticks begin with frame 2.
    EXPECT_EQ(Count("from start"), 200);
    EXPECT_EQ(Count("from update"), 200);
    EXPECT_EQ(Count("from operation"), 200);
    EXPECT_EQ(resumed, 121);  // started in frame 1's Start
    EXPECT_EQ(engine->CurrentScene().RoutineCount(), 3u);
}

TEST_F(Routines, EndWhenTheirObjectIsDeactivatedOrDestroyedAndStayEnded) {
    struct Case {
        const char* what;
        // These look their objects up when called, not when the table is built, because each case
        // loads a new scene.
        std::function<void()> end, restore;
        bool keepsRunning;
    };
    const Case cases[] = {
        {"object deactivated", [this] { Object("Shelf/Probe").SetActive(false); },
         [this] { Object("Shelf/Probe").SetActive(true); }, false},
        {"parent deactivated", [this] { Object("Shelf").SetActive(false); }, [this] { Object("Shelf").SetActive(true); },
         false},
        {"object destroyed", [this] { Destroy(Object("Shelf/Probe")); }, nullptr, false},
        {"parent destroyed", [this] { Destroy(Object("Shelf")); }, nullptr, false},
        {"component disabled", [this] { Probe("Shelf/Probe").enabled = false; }, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(R"([{"name": "Shelf", "children": [{"name": "Probe", "components": [{"type": "TestRoutineProbe"}]}]}])"_json);
        Probe("Shelf/Probe").StartRoutine(Ticker("tick"));
        engine->Frames(2);
        c.end();
        engine->Frames(3);
        if (c.restore) c.restore();
        engine->Frames(3);
        // 2 ticks before the end, then 3 + 3 more if the routine survives. A destroyed object gets
        // no tick even in the frame where its removal is still pending, and reactivating an object
        // does not bring its routine back.
        EXPECT_EQ(Count("tick"), c.keepsRunning ? 8 : 2);
        EXPECT_EQ(engine->CurrentScene().RoutineCount(), c.keepsRunning ? 1u : 0u);
        Events().clear();
    }
}

TEST_F(Routines, ARoutineMayEndItsOwnObject) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroys it" : "deactivates it");
        LoadProbe();
        GameObject& self = Object("Probe");
        auto endSelf = [](GameObject* object, bool destroyIt) -> Routine {
            co_await NextFrame();
            if (destroyIt) Destroy(*object);
            else object->SetActive(false);
            // Reached although the object has just been ended: the routine runs on to its next
            // wait, so its coroutine frame must not be freed while it is still executing.
            Record("ended its object");
            co_await NextFrame();
            Record("ran on after its object ended");
        };
        Probe().StartRoutine(endSelf(&self, destroy));
        engine->Frames(3);
        // The reference is used only in the deactivating case; after a destroy the object behind
        // it is gone.
        if (!destroy) self.SetActive(true);
        engine->Frames(3);
        EXPECT_EQ(Count("ended its object"), 1);
        EXPECT_EQ(Count("ran on after its object ended"), 0);
        EXPECT_EQ(engine->CurrentScene().RoutineCount(), 0u);
        Events().clear();
    }
}

TEST_F(Routines, StartedOnADestroyedObjectTheyEndWithIt) {
    LoadProbe();
    TestRoutineProbe& probe = Probe();
    // The object still exists until the frame ends, so StartRoutine can be called on it, but the
    // new routine must go with it before its first tick.
    probe.onUpdate = [&] {
        Destroy(*probe.gameObject);
        probe.StartRoutine(Ticker("started after Destroy"));
    };
    probe.onDestroy = [&] { probe.StartRoutine(Ticker("started by OnDestroy")); };
    engine->Frames(4);
    EXPECT_EQ(Count("started after Destroy"), 0);
    EXPECT_EQ(Count("started by OnDestroy"), 0);
    EXPECT_EQ(engine->CurrentScene().RoutineCount(), 0u);
}

TEST_F(Routines, AFailingRoutineIsLoggedOnceAndEverythingElseRuns) {
    Load(R"([{"name": "Fusebox", "components": [{"type": "TestRoutineProbe"}]},
             {"name": "Bystander", "components": [{"type": "TestRoutineProbe"}]}])"_json);
    TestRoutineProbe& fusebox = Probe("Fusebox");
    auto blowLater = []() -> Routine {
        co_await WaitSeconds(0.05);
        throw std::runtime_error("fuse blew");
    };
    auto blowAtOnce = []() -> Routine {
        throw std::runtime_error("fuse blew at once");
        // Not reached, but it makes the lambda a coroutine. Without it the throw would come out of
        // the call itself, inside onStart, before StartRoutine was entered.
        co_return;
    };
    fusebox.onStart = [&] {
        fusebox.StartRoutine(Ticker("survivor"));
        fusebox.StartRoutine(blowAtOnce());
        Record("start went on");  // the starter is not cut short
    };
    fusebox.onUpdate = [&] {
        // Three routines fail with the same message on different frames, so that the single log
        // line for them proves repeats are dropped.
        if (fusebox.updates <= 3) fusebox.StartRoutine(blowLater());
    };
    engine->Frames(20);
    EXPECT_EQ(Count("start went on"), 1);
    EXPECT_EQ(Count("survivor"), 19);
    EXPECT_EQ(Probe("Bystander").updates, 20);
    EXPECT_EQ(fusebox.updates, 20);
    ASSERT_EQ(engine->Errors().size(), 2u);
    EXPECT_THAT(engine->Errors()[0], HasSubstr("TestRoutineProbe on Fusebox (routine): fuse blew at once"));
    EXPECT_THAT(engine->Errors()[1], HasSubstr("TestRoutineProbe on Fusebox (routine): fuse blew"));
    // The text is also the beginning of "fuse blew at once", so the two lines are one for each
    // distinct failure.
    EXPECT_EQ(test::CountLogLines(*engine, "fuse blew"), 2);
    EXPECT_EQ(engine->CurrentScene().RoutineCount(), 1u);

    // Starting on an inactive object is refused the same way.
    Object("Fusebox").SetActive(false);
    fusebox.StartRoutine(Ticker("never"));
    EXPECT_THAT(engine->Errors().back(), HasSubstr("inactive"));
    // Deactivating the object ended the survivor as well, and the refused routine was not added.
    EXPECT_EQ(engine->CurrentScene().RoutineCount(), 0u);
}

TEST_F(Routines, TimeScaleZeroHoldsTimedWaitsButNotFrameWaits) {
    LoadProbe();
    long resumed = -1;
    Probe().StartRoutine(MarkAfter(1.0, &resumed));
    Probe().StartRoutine(Ticker("tick"));
    engine->Seconds(0.5);
    Time::SetTimeScale(0);
    engine->Frames(120);
    EXPECT_EQ(resumed, -1);
    EXPECT_EQ(Count("tick"), 150);
    Time::SetTimeScale(1);
    // 30 frames ran before the pause, so 29 more leave the wait one frame short of its 60. The
    // next frame completes it at 30 + 120 + 30 = 180.
    engine->Frames(29);
    EXPECT_EQ(resumed, -1);
    engine->Frame();
    EXPECT_EQ(resumed, 180);
}

}  // namespace
}  // namespace dh
