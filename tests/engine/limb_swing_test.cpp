#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LimbSwing.h"

namespace dh {
namespace {

using Json = nlohmann::json;

// A body with its switches and two legs in opposite phase, a third limb that lifts on "attack",
// and a figure without an animator, which always swings.
class LimbSwingTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Load(Json::parse(R"([
          {"name": "Body", "components": [{"type": "Animator", "parameters": {"move": false, "attack": false}}], "children": [
            {"name": "LegL", "euler": [0, 0, 10], "components": [{"type": "LimbSwing", "animator": "Body", "amplitude": 25, "frequency": 1}]},
            {"name": "LegR", "components": [{"type": "LimbSwing", "animator": "Body", "amplitude": 25, "frequency": 1, "phase": 180}]},
            {"name": "Arm", "components": [{"type": "LimbSwing", "animator": "Body", "holdParameter": "attack", "holdAngle": -80}]}]},
          {"name": "Girl", "components": [{"type": "LimbSwing", "amplitude": 40, "frequency": 2}]}])"));
    }
    float Angle(const std::string& path) { return Get<LimbSwing>(path).Angle(); }
    // The largest swing of a limb over `frames` frames.
    float Reach(const std::string& path, int frames) {
        float most = 0;
        for (int i = 0; i < frames; ++i) {
            engine->Frame();
            most = std::max(most, std::fabs(Angle(path)));
        }
        return most;
    }
};

TEST_F(LimbSwingTest, SwingsWhileTheSwitchIsOnAndComesBackToRest) {
    EXPECT_LT(Reach("Body/LegL", 60), 1e-3f) << "standing still";
    EXPECT_NEAR(Reach("Girl", 60), 40, 1.5f) << "no animator: always swinging";

    Get<Animator>("Body").SetBool("move", true);
    engine->Frames(60);  // the pose has eased in
    EXPECT_NEAR(Reach("Body/LegL", 60), 25, 1.0f);
    EXPECT_NEAR(Angle("Body/LegL"), -Angle("Body/LegR"), 0.5f) << "opposite legs";
    // The swing is about the limb's own rest pose.
    Quaternion rest = Quaternion::Euler(0, 0, 10), now = Object("Body/LegL").transform.localRotation;
    Quaternion expected = rest * Quaternion::Euler(Angle("Body/LegL"), 0, 0);
    EXPECT_NEAR(std::fabs(now.x * expected.x + now.y * expected.y + now.z * expected.z + now.w * expected.w), 1, 1e-4f);

    Get<Animator>("Body").SetBool("attack", true);
    engine->Frames(90);
    EXPECT_NEAR(Angle("Body/Arm"), -80, 1.0f) << "the strike holds the arm up";
    Get<Animator>("Body").SetBool("move", false);
    Get<Animator>("Body").SetBool("attack", false);
    engine->Frames(90);
    EXPECT_LT(std::fabs(Angle("Body/LegL")), 0.5f);
    EXPECT_LT(std::fabs(Angle("Body/Arm")), 0.5f);
}

}  // namespace
}  // namespace dh
