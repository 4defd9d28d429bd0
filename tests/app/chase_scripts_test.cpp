/*
 * Plays a chase script through a console and checks the pursuit in two ways. ChaseRun owns the
 * engine, the console and the output, and splits stepping commands into single frames so that a
 * callback can look at the scene after each one. The callback records when things first happen and
 * how the Doctor moves between rooms, while the script's own `get` lines collect in the output.
 * After the run the printed lines are compared in order, then the recorded times and counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/Doctor/BorrowScr.h"
#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/Player/HealthScr.h"
#include "app/console/Console.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "tests/app/ConsoleLines.h"
#include "tests/engine/DevScene.h"
#include "tests/engine/TempDirectory.h"

namespace dh {
namespace {

// The chase fixture played by its script through the console, in-process and one frame at a
// time, so that the test can watch the Doctor between the lines the script prints.
class ChaseRun {
public:
    // The input feed is static, so it is emptied before the engine starts. A failed load is kept
    // in `loaded_` for the test to assert on, and errors raised by loading are printed into
    // `out_`, where they would upset the expected line count.
    ChaseRun() {
        InputFeed::Reset();
        EngineConfig config;
        config.dataDir = data_.Path("data");
        engine_ = std::make_unique<Engine>(config);
        console_ = std::make_unique<Console>(*engine_, out_);
        loaded_ = engine_->LoadFileNow(test::DevFile("chase.json"));
        console_->PrintNewErrors();
    }
    // The body runs before the members are destroyed, so the feed is emptied while the engine
    // still exists.
    ~ChaseRun() { InputFeed::Reset(); }

    bool Loaded() const { return loaded_; }
    Engine& Game() { return *engine_; }
    // Precondition: the path names an object in the current scene that carries a T.
    template <class T>
    T& Get(const std::string& path) {
        return *engine_->CurrentScene().Find(path)->GetComponent<T>();
    }

    // Runs the script; every frame stepping command is played frame by frame with `watch` after
    // each. False when a command failed.
    bool Play(const std::string& script, const std::function<void()>& watch) {
        std::ifstream in(test::DevFile(script));
        if (!in) return false;
        bool ok = true;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string command;
            double amount = 0;
            // For commands such as `get` the second word is no number and the extraction fails,
            // which does no harm because `amount` is read only for `frames` and `seconds`.
            words >> command >> amount;
            long frames = -1;
            if (command == "frames") frames = std::lround(amount);
            // Rounds up to whole frames: 0.001 s at 1/60 is 0.06 frames and steps one. Subtracting
            // 1e-9 keeps a quotient a hair above a whole number from costing an extra frame.
            if (command == "seconds") frames = static_cast<long>(std::ceil(amount / engine_->Config().frameDelta - 1e-9));
            if (frames < 0) {
                // Execute stands left of `&&` so that the command still runs after an earlier one
                // has failed.
                ok = console_->Execute(line) && ok;
                continue;
            }
            for (long i = 0; i < frames; ++i) {
                ok = console_->Execute("frames 1") && ok;
                watch();
            }
        }
        return ok;
    }

    std::vector<std::string> Lines() const { return test::SplitLines(out_.str()); }

private:
    // Members are destroyed in reverse order: the console goes before the stream and the engine it
    // was given, and the data directory outlasts the engine.
    test::TempDirectory data_;
    std::unique_ptr<Engine> engine_;
    std::ostringstream out_;
    std::unique_ptr<Console> console_;
    bool loaded_ = false;
};

// A printed line: exactly this text, or this text followed by a number the check accepts.
struct Expected {
    std::string text;
    // Null asks for an exact match of the whole line; otherwise `text` is a prefix and the rest is
    // parsed as a number.
    std::function<bool(float)> number;
};

void ExpectLines(const std::vector<std::string>& lines, const std::vector<Expected>& expected) {
    // The sizes must agree before the loop, which uses one index for both vectors.
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        if (!expected[i].number) {
            EXPECT_EQ(lines[i], expected[i].text);
            continue;
        }
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        ASSERT_EQ(lines[i].rfind(expected[i].text, 0), 0u);
        EXPECT_TRUE(expected[i].number(std::stof(lines[i].substr(expected[i].text.size()))));
    }
}

Expected Exactly(std::string text) { return {std::move(text), nullptr}; }
Expected Number(std::string text, std::function<bool(float)> check) { return {std::move(text), std::move(check)}; }

// Where the Doctor is on the floor: the office and the hall share only the locked door, the
// corridor joins both.
enum class Room { Office, Hall, Corridor, Doorway };
// The bands z 6.9 to 7.1 and, below them, x -0.1 to 0.1 count as Doorway, so a body hovering on a
// threshold does not flip between rooms. For example, (-0.5, 0.9, 2) is the Hall and (0.05, 0.9,
// 2) a Doorway.
Room RoomAt(Vector3 p) {
    if (p.z > 7.1f) return Room::Corridor;
    if (p.z < 6.9f && p.x > 0.1f) return Room::Office;
    if (p.z < 6.9f && p.x < -0.1f) return Room::Hall;
    return Room::Doorway;
}

TEST(ChaseScripts, TheDoctorHuntsThePlayerRoundTheLockedDoorAndThroughTheShutOne) {
    ChaseRun run;
    ASSERT_TRUE(run.Loaded()) << run.Game().LastLoadError();
    auto& doctor = run.Get<BorrowScr>("Doctor");
    auto& aud = run.Get<AudioSource>("Doctor");
    auto& officeDoor = run.Get<DoorScr>("World/OfficeDoor/DoorPivot");
    auto& health = run.Get<HealthScr>("Player");
    GameObject& restart = *run.Game().CurrentScene().Find("Canvas/RestartButton");
    Transform& body = doctor.gameObject->transform;

    int crackStarts = 0, inLockedDoorway = 0, officeToHall = 0, corridorToHall = 0, hitsBeforeDeath = 0;
    // -1 means not seen yet; the callback fills each time once, at the first frame that shows the
    // event.
    double contactAt = -1, brokenAt = -1, deathAt = -1, restartAt = -1;
    float lastHealth = health.health;
    Room last = RoomAt(body.Position());
    ASSERT_EQ(last, Room::Office);
    auto watch = [&] {
        const double now = run.Game().time.time;
        // A play starts the clip from its beginning within the frame.
        if (aud.clip && aud.clip->name == "doorCrack" && aud.isPlaying() && aud.time() == 0) ++crackStarts;
        if (doctor.Breaking() && contactAt < 0) contactAt = now;
        if (officeDoor.open && contactAt >= 0 && brokenAt < 0) brokenAt = now;
        const Vector3 at = body.Position();
        // Counts frames spent inside a box around the locked door, x within 0.6 of 0 and z from
        // 1.2 to 2.8.
        if (std::fabs(at.x) < 0.6f && at.z > 1.2f && at.z < 2.8f) ++inLockedDoorway;
        // Doorway is not stored in `last`, so going from the office through a doorway band into
        // the hall still counts as office to hall.
        if (Room room = RoomAt(at); room != Room::Doorway && room != last) {
            if (room == Room::Hall) ++(last == Room::Office ? officeToHall : corridorToHall);
            last = room;
        }
        // A drop of more than 1 within a frame is a hit; smaller changes are ignored. This stands
        // before the death check so that the fatal blow is counted too, which makes two hits in
        // all.
        if (deathAt < 0 && health.health < lastHealth - 1) ++hitsBeforeDeath;
        if (deathAt < 0 && health.health <= 0) deathAt = now;
        if (restartAt < 0 && restart.activeSelf()) restartAt = now;
        lastHealth = health.health;
    };
    EXPECT_TRUE(run.Play("chase.txt", watch));

    auto below = [](float limit) { return [limit](float v) { return v < limit; }; };
    auto above = [](float limit) { return [limit](float v) { return v > limit; }; };
    ExpectLines(run.Lines(),
                {Exactly("BorrowScr.state = walk"),
                 Exactly("NavMeshAgent.speed = 3.5"),  // wandering, the player out of reach
                 Number("BorrowScr.dist = ", above(15)),
                 Number("BorrowScr.dist = ", below(15)),
                 Exactly("NavMeshAgent.speed = 2"),  // on the player's track
                 Exactly("NavMeshAgent.enabled = false"),  // at the office door, breaking it
                 Exactly("DoorScr.open = false"),
                 Exactly("NavMeshAgent.enabled = true"),
                 Exactly("DoorScr.open = true"),
                 Exactly("Player position=(-0.5000, 0.9000, 2.0000)"),
                 Exactly("DoorScr.open = false"),  // the locked door
                 Number("HealthScr.health = ", [](float v) { return v > 30 && v < 50; }),
                 Exactly("Animator.parameters = {attack: true, move: false}"),
                 Number("HealthScr.health = ", [](float v) { return v < 0 && v > -20; }),
                 Exactly("Canvas/Controls active=false"),
                 Exactly("Canvas/Buttons active=false"),
                 Exactly("Player/Camera/HeadLight active=true"),
                 Exactly("ScareScr.onceScream = true"),
                 Exactly("Canvas/RestartButton active=false"),
                 Exactly("Canvas/RestartButton active=true")});

    EXPECT_EQ(crackStarts, 1);
    ASSERT_GE(contactAt, 0);
    // Both moments are sampled once per frame, so the three seconds of breaking may be off by one
    // frame; 1e-6 covers rounding.
    EXPECT_NEAR(brokenAt - contactAt, 3, 1 / 60.0 + 1e-6);
    // Together these three counts prove the route: no frame in the locked doorway, no direct step
    // from office to hall, and one entry to the hall by way of the corridor.
    EXPECT_EQ(inLockedDoorway, 0);
    EXPECT_EQ(officeToHall, 0);
    EXPECT_EQ(corridorToHall, 1);
    EXPECT_EQ(hitsBeforeDeath, 2);
    ASSERT_GE(deathAt, 0);
    EXPECT_NEAR(restartAt - deathAt, 7, 1 / 60.0 + 1e-6);
}

}  // namespace
}  // namespace dh
