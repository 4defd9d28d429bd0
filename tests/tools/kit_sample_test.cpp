#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/engine/DevScene.h"
#include "tests/engine/EngineFixture.h"

namespace dh::test {
namespace {

// scenes/dev/kit_sample.json holds one instance of every shared prefab in a planned house of two
// rooms: it loads, runs without an error line, and its player stands on the plan's floor.
class KitSample : public EngineFixture {
protected:
    void TearDown() override {
        ExpectNoErrors();
        EngineFixture::TearDown();
    }
};

TEST_F(KitSample, LoadsAndRunsOnThePlansFloor) {
    StartGameEngine();
    ASSERT_TRUE(engine->LoadJsonNow(DevScene("kit_sample.json"), DevFile("kit_sample.json"))) << engine->LastLoadError();
    for (int i = 0; i < 300; ++i) engine->Frame();
    EXPECT_NEAR(Object("Player").transform.Position().y, 0.91f, 0.02f);
}

}  // namespace
}  // namespace dh::test
