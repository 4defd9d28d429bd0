#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Lights/FlickeringLightScr.h"
#include "Scripts/GameScripts/Triggers/DoorScreamerScr.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "tests/Scripts/SoundWatch.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

// The turn about the vertical axis, in degrees, at which its rotation's y passes -0.4 (about -47.16).
const float kThresholdDegrees = static_cast<float>(-2 * std::asin(0.4) * 180 / 3.14159265358979323846);

// A door on its pivot and, after it in the scene, the scare that watches it; a flickering lamp
// with its spirit hidden and the lamp on.
json ScaresScene(bool screamerArmed, float minTime, float maxTime) {
    json pivot = {{"name", "Pivot"},
                  {"components", {{{"type", "AudioSource"}}, {{"type", "DoorScr"}, {"col", "Pivot/Leaf"}}}},
                  {"children", {{{"name", "Leaf"}, {"components", {{{"type", "BoxCollider"}}}}}}}};
    json screamer = {{"name", "Screamer"},
                     {"components",
                      {{{"type", "AudioSource"}, {"clip", "scream"}},
                       {{"type", "DoorScreamerScr"}, {"door", "Pivot"}, {"aud", "Screamer"}, {"once", !screamerArmed}}}}};
    json lamp = {{"name", "Lamp"},
                 {"components",
                  {{{"type", "Light"}}, {{"type", "FlickeringLightScr"}, {"spirit", "Spirit"}, {"minTime", minTime}, {"maxTime", maxTime}}}}};
    json spirit = {{"name", "Spirit"}, {"active", false}};
    return {{"name", "scares"},
            {"assets", {{"AudioClip", {{"scream", {{"length", 30}}}}}}},
            {"objects", {pivot, screamer, lamp, spirit}}};
}

class ScaresTest : public test::EngineFixture {
protected:
    void Reload(bool screamerArmed = true, float minTime = 100, float maxTime = 100) {
        if (!engine) StartEngine();
        ASSERT_TRUE(engine->LoadJsonNow(ScaresScene(screamerArmed, minTime, maxTime), "scares.json")) << engine->LastLoadError();
        engine->Frame();
    }
    void TearDown() override {
        ExpectNoErrors();
        EngineFixture::TearDown();
    }
    DoorScr& Door() { return Get<DoorScr>("Pivot"); }
    // Degrees of the pivot's local turn about its vertical axis, signed.
    float DoorYaw() {
        Quaternion q = Object("Pivot").transform.localRotation;
        return static_cast<float>(2 * std::atan2(q.y, q.w) * 180 / 3.14159265358979323846);
    }
    float DoorTurnY() { return Object("Pivot").transform.localRotation.y; }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }

    // The lamp's switch times over a span, in game seconds, and whether the spirit showed exactly
    // while the lamp was off in every frame of it.
    struct Switches {
        std::vector<double> at;
        bool spiritShownExactlyWhileOff = true;
    };
    Switches WatchLamp(double seconds) {
        const Light& lamp = Get<Light>("Lamp");
        const GameObject& spirit = Object("Spirit");
        Switches s;
        bool wasOn = lamp.enabled;
        for (int frame = 0; frame < seconds * 60; ++frame) {
            engine->Frame();
            if (lamp.enabled != wasOn) s.at.push_back(engine->time.time);
            wasOn = lamp.enabled;
            if (spirit.activeSelf() == lamp.enabled) s.spiritShownExactlyWhileOff = false;
        }
        return s;
    }
};

TEST_F(ScaresTest, TheScareFiresOnceWhenTheOpenDoorSwingsPastTheThreshold) {
    struct Row {
        const char* name;
        float openAngle;
        bool armed;
        bool fires;
    };
    for (Row row : {Row{"open to -40 degrees", -40, true, false}, Row{"open to -90 degrees", -90, true, true},
                    Row{"set off by the scene", -90, false, false}}) {
        SCOPED_TRACE(row.name);
        Reload(row.armed);
        test::SoundWatch scream(Get<AudioSource>("Screamer"));
        Door().doorOpAngle = row.openAngle;
        Door().open = true;
        bool passed = false;
        int firedAt = -1;
        float yawAtScream = 0;
        for (int frame = 0; frame < 300; ++frame) {
            engine->Frame();
            passed = passed || DoorTurnY() < -0.4f;
            if (scream.Sample()) {
                firedAt = frame;
                yawAtScream = DoorYaw();
            }
            EXPECT_EQ(scream.Count() > 0, passed && row.fires) << "frame " << frame;
            EXPECT_TRUE(Shown("Screamer")) << "frame " << frame;  // not five seconds yet
        }
        EXPECT_EQ(scream.Count(), row.fires ? 1 : 0);
        EXPECT_EQ(Get<DoorScreamerScr>("Screamer").once, !row.armed || row.fires);
        if (!row.fires) continue;
        // The swing covers a thirtieth of what is left each frame, so the scream comes in the
        // first frame past the threshold, less than 2 degrees beyond it.
        EXPECT_LT(yawAtScream, kThresholdDegrees);
        EXPECT_GT(yawAtScream, kThresholdDegrees - 2);
        // Five seconds after the scream the scare takes itself away.
        engine->Seconds(5.1 - (299 - firedAt) / 60.0);
        EXPECT_FALSE(Shown("Screamer"));
    }
}

TEST_F(ScaresTest, ADoorStillSwungOutWhileItClosesStaysQuiet) {
    Reload();
    Object("Pivot").transform.localRotation = Quaternion::AngleAxis(-85, Vector3::Up());
    test::SoundWatch scream(Get<AudioSource>("Screamer"));
    ASSERT_FALSE(Door().open);
    engine->Frames(120);
    EXPECT_GT(DoorTurnY(), -0.4f);
    EXPECT_EQ(scream.Count(), 0);
    EXPECT_FALSE(Get<DoorScreamerScr>("Screamer").once);
}

TEST_F(ScaresTest, AReopenedDoorDoesNotScreamAgainBeforeTheScareIsGone) {
    Reload();
    test::SoundWatch scream(Get<AudioSource>("Screamer"));
    Door().open = true;
    engine->Seconds(1.5);
    ASSERT_EQ(scream.Count(), 1);
    Door().open = false;
    engine->Seconds(1.5);
    Door().open = true;
    engine->Seconds(1.5);
    EXPECT_LT(DoorTurnY(), -0.4f);
    EXPECT_TRUE(Shown("Screamer"));
    EXPECT_EQ(scream.Count(), 1);
}

TEST_F(ScaresTest, WithEqualBoundsTheLampSwitchesAtThatFixedInterval) {
    Reload(true, 0.5f, 0.5f);
    // Started, and not switched yet: the first switch waits too.
    EXPECT_TRUE(Get<Light>("Lamp").enabled);
    EXPECT_FALSE(Shown("Spirit"));
    const double start = engine->time.time;
    Switches s = WatchLamp(5);
    ASSERT_GE(s.at.size(), 9u);
    EXPECT_NEAR(s.at[0] - start, 0.5, 1.0 / 60 + 1e-6);
    for (std::size_t i = 1; i < s.at.size(); ++i) EXPECT_NEAR(s.at[i] - s.at[i - 1], 0.5, 1.0 / 60 + 1e-6) << i;
}

TEST_F(ScaresTest, TheSpiritStartingHiddenWithTheLampOnShowsExactlyWhileTheLampIsOff) {
    Reload(true, 0.1f, 0.6f);
    Switches s = WatchLamp(10);
    EXPECT_TRUE(s.spiritShownExactlyWhileOff);
    ASSERT_GE(s.at.size(), 15u);
    for (std::size_t i = 1; i < s.at.size(); ++i) {
        EXPECT_GE(s.at[i] - s.at[i - 1], 0.1 - 1.0 / 60) << i;
        EXPECT_LE(s.at[i] - s.at[i - 1], 0.6 + 1.0 / 60) << i;
    }
}

}  // namespace
}  // namespace dh
