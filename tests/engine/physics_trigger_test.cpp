/*
 * Checks when trigger events are delivered, in what order and to whom, by running whole engine
 * frames over small scenes. A test loads volumes and bodies, puts a Probe on the objects it
 * listens to and advances time; the probes write to a shared event log, which is compared and,
 * between stages, cleared. Events come from fixed steps of 0.02 s while a frame lasts 1/60 s, so a
 * single frame may hold no step, but two in a row hold at least one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerSystem.h"

namespace dh {
namespace {

using ::testing::ElementsAre;
using test::Events;
using test::Record;

// Writes "<phase> <own object> <other object>" for every trigger event it hears.
class Probe : public Component {
public:
    // Lets a test act from inside a callback, for example to deactivate the other object in the
    // middle of a delivery.
    std::function<void(const std::string& phase, Collider& other)> then;
    Collider* lastOther = nullptr;

    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
    void Note(const std::string& phase, Collider& other) {
        // The pointer and the log entry are set before the handler runs, so an event is on record
        // even if the handler throws.
        lastOther = &other;
        Record(phase + " " + gameObject->name + " " + other.gameObject->name);
        if (then) then(phase, other);
    }
};

nlohmann::json Volume(const std::string& name, Vector3 p) {
    return {{"name", name},
            {"position", {p.x, p.y, p.z}},
            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}}}};
}
// kinematicBody is what lets this solid sphere pair with volumes; without it a plain collider is
// ignored, like Prop in the last test.
nlohmann::json Body(const std::string& name, Vector3 p) {
    return {{"name", name},
            {"position", {p.x, p.y, p.z}},
            {"components", {{{"type", "SphereCollider"}, {"kinematicBody", true}, {"radius", 0.5}}}}};
}

int Count(const std::string& event) { return static_cast<int>(std::count(Events().begin(), Events().end(), event)); }

class TriggerEvents : public test::EngineFixture {
protected:
    Probe& ProbeOn(const std::string& path) { return Object(path).AddComponent<Probe>(); }
    void Place(const std::string& path, Vector3 p) { Object(path).transform.localPosition = p; }
};

TEST_F(TriggerEvents, EnterOnceThenStayEveryStepThenExitOnce) {
    Load({Volume("Volume", {0, 0, 0}), Body("Body", {5, 0, 0})});
    Probe& volumeProbe = ProbeOn("Volume");
    Probe& bodyProbe = ProbeOn("Body");
    ASSERT_NE(engine->System<TriggerSystem>(), nullptr);

    // Three frames make 0.05 s, two and a half steps. The spare half keeps the counts below clear
    // of rounding: after 63 frames 52.5 steps' worth has passed, so the second in between holds
    // exactly 50, one enter and 49 stays.
    engine->Frames(3);
    EXPECT_TRUE(Events().empty());

    Place("Body", {0.5f, 0, 0});
    engine->Seconds(1.0);  // 60 frames of 1/60 s: 50 fixed steps
    EXPECT_EQ(Count("enter Volume Body"), 1);
    EXPECT_EQ(Count("enter Body Volume"), 1);
    EXPECT_EQ(Count("stay Volume Body"), 49);
    EXPECT_EQ(Count("stay Body Volume"), 49);
    // Guards the indexing that follows.
    ASSERT_GE(Events().size(), 4u);
    // The volume's side hears first, in every step.
    EXPECT_EQ(Events()[0], "enter Volume Body");
    EXPECT_EQ(Events()[1], "enter Body Volume");
    EXPECT_EQ(Events()[2], "stay Volume Body");
    // Each side is handed the other's collider.
    EXPECT_EQ(volumeProbe.lastOther, Object("Body").GetComponent<SphereCollider>());
    EXPECT_EQ(bodyProbe.lastOther, Object("Volume").GetComponent<BoxCollider>());

    Events().clear();
    Place("Body", {2.0f, 0, 0});  // the sphere reaches x = 1.5, the box ends at 1
    // These frames hold many steps and ElementsAre compares the whole log, so a repeated exit
    // would fail.
    engine->Frames(20);
    EXPECT_THAT(Events(), ElementsAre("exit Volume Body", "exit Body Volume"));
}

TEST_F(TriggerEvents, WithinAStepVolumesThenBodiesGoInSceneOrder) {
    // Volumes and bodies alternate in the scene and each body touches both volumes, so the log can
    // show that volumes form the outer order and bodies the inner one.
    Load({Volume("V1", {0, 0, 0}), Body("B1", {0, 0, 0}), Volume("V2", {0.5f, 0, 0}), Body("B2", {0.5f, 0, 0})});
    for (const char* name : {"V1", "B1", "V2", "B2"}) ProbeOn(name);
    engine->Frame();
    engine->Frame();  // the second frame holds the first fixed step
    EXPECT_THAT(Events(), ElementsAre("enter V1 B1", "enter B1 V1", "enter V1 B2", "enter B2 V1", "enter V2 B1",
                                      "enter B1 V2", "enter V2 B2", "enter B2 V2"));
}

TEST_F(TriggerEvents, DroppingOutOfTheWorldForgetsThePairWithoutExit) {
    struct Case {
        const char* what;
        const char* object;
        bool wholeObject;  // deactivate the object rather than disable the collider
    };
    const Case cases[] = {
        {"volume collider disabled", "Volume", false},
        {"volume object deactivated", "Volume", true},
        {"body collider disabled", "Body", false},
        {"body object deactivated", "Body", true},
    };
    for (const Case& c : cases) {
        Load({Volume("Volume", {0, 0, 0}), Body("Body", {0, 0, 0})});
        ProbeOn("Volume");
        ProbeOn("Body");
        // The object is looked up anew on each call, and must be found while inactive too, or it
        // could not be turned back on.
        auto turn = [&](bool on) {
            GameObject& o = Object(c.object);
            if (c.wholeObject)
                o.SetActive(on);
            else
                o.GetComponent<Collider>()->enabled = on;
        };
        engine->Frames(5);
        ASSERT_EQ(Count("enter Volume Body"), 1) << c.what;
        Events().clear();

        turn(false);
        engine->Frames(10);
        EXPECT_TRUE(Events().empty()) << c.what << ": " << testing::PrintToString(Events());

        turn(true);
        engine->Frames(2);
        ASSERT_FALSE(Events().empty()) << c.what;
        // An enter rather than a stay: the pair was dropped while one side was off, so its return
        // counts as new.
        EXPECT_EQ(Events()[0], "enter Volume Body") << c.what;
        EXPECT_EQ(Count("exit Volume Body"), 0) << c.what;
        Events().clear();
    }
}

TEST_F(TriggerEvents, HandlersThatDeactivateOrDestroyCutLaterDeliveriesShort) {
    Load({Volume("Volume", {0, 0, 0}), Body("A", {0, 0, 0}), Body("B", {0.3f, 0, 0})});
    Probe& volume = ProbeOn("Volume");
    ProbeOn("A");
    ProbeOn("B");
    volume.then = [&](const std::string& phase, Collider& other) {
        if (phase == "enter" && other.gameObject->name == "A") other.gameObject->SetActive(false);
        // Waiting for the stay lets B have its enter while the volume still exists.
        if (phase == "stay") engine->CurrentScene().Destroy(Object("Volume"));
    };
    engine->Frames(6);
    // A went dark inside the volume's enter: it hears nothing. The volume destroyed itself in its
    // first stay, so B's side of that stay is skipped and nobody hears an exit.
    EXPECT_THAT(Events(), ElementsAre("enter Volume A", "enter Volume B", "enter B Volume", "stay Volume B"));
    EXPECT_EQ(engine->System<TriggerSystem>()->OverlapCount(), 0u);
}

TEST_F(TriggerEvents, NothingHappensWhileTimeStandsStill) {
    Load({Volume("Volume", {0, 0, 0}), Body("Body", {0, 0, 0})});
    ProbeOn("Volume");
    engine->time.timeScale = 0;
    engine->Frames(30);
    EXPECT_TRUE(Events().empty());
    engine->time.timeScale = 1;
    // The 30 stopped frames leave no time to catch up on: these two hold a single step, hence an
    // enter and no stay.
    engine->Frames(2);
    EXPECT_THAT(Events(), ElementsAre("enter Volume Body"));
}

TEST_F(TriggerEvents, ControllerIsABodyAndAFailingHandlerStopsOnlyItself) {
    // Player sets no kinematicBody and still pairs. Prop lies inside the volume as well, so its
    // absence from the log is not for want of contact.
    Load({Volume("Volume", {0, 0, 0}),
          {{"name", "Player"}, {"position", {0, 0.5, 0}}, {"components", {{{"type", "CharacterController"}}}}},
          {{"name", "Prop"}, {"components", {{{"type", "SphereCollider"}, {"radius", 0.2}}}}}});
    Probe& volume = ProbeOn("Volume");
    ProbeOn("Player");
    // The volume's side is told first and throws; Player must still get its own enter.
    volume.then = [](const std::string& phase, Collider&) {
        if (phase == "enter") throw std::runtime_error("broken prompt");
    };
    engine->Frames(2);
    // A plain solid collider is no body: only the controller pairs with the volume.
    EXPECT_THAT(Events(), ElementsAre("enter Volume Player", "enter Player Volume"));
    EXPECT_EQ(test::CountLogLines(*engine, "(OnTriggerEnter): broken prompt"), 1);
}

}  // namespace
}  // namespace dh
