#include "WindowFixture.h"
#include "engine/math/Quaternion.h"

namespace dh::test {
namespace {

// A pale face with a dark hand on it, like the clock riddle's: the hand's object sits on the
// face's centre and its needle reaches up from there, so turning the hand swings the needle round
// the centre, and the needle itself is drawn turned.
const char* kClockFace = R"({"name": "turn", "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}], "children": [
    {"name": "Face", "components": [{"type": "UIRect", "size": [800, 800]},
                                    {"type": "Image", "color": [0.9, 0.9, 0.8, 1]}]},
    {"name": "Hand", "children": [
      {"name": "Needle", "position": [0, 180, 0], "components": [{"type": "UIRect", "size": [40, 360]},
                                                                  {"type": "Image", "color": [0, 0, 0, 1]}]}]}
  ]}]})";

class UiTurn : public WindowFixture {};

TEST_F(UiTurn, ATurnedHandSwingsItsNeedleRoundThePivot) {
    LoadDocument(nlohmann::json::parse(kClockFace));
    // Fractions of the picture (origin top left) a little way out from the centre, up and left.
    auto up = [](const Image8& p) { return MeanLuma(p, 0.49f, 0.2f, 0.51f, 0.3f); };
    auto left = [](const Image8& p) { return MeanLuma(p, 0.3f, 0.49f, 0.4f, 0.51f); };
    auto downRight = [](const Image8& p) { return MeanLuma(p, 0.575f, 0.575f, 0.59f, 0.59f); };

    Steps(1);
    Image8 noon = Picture();
    EXPECT_LT(up(noon), 60) << "the needle points up";
    EXPECT_GT(left(noon), 150);

    Object("Canvas/Hand").transform.SetRotation(Quaternion::Euler({0, 0, 90}));
    Steps(1);
    Image8 nine = Picture();
    EXPECT_GT(up(nine), 150) << "a quarter turn anticlockwise leaves twelve";
    EXPECT_LT(left(nine), 60) << "and points at nine";

    // Twenty past: 120 degrees clockwise of noon, the needle is along the diagonal, drawn turned.
    Object("Canvas/Hand").transform.SetRotation(Quaternion::Euler({0, 0, -120}));
    Steps(1);
    Image8 twenty = Picture();
    EXPECT_LT(downRight(twenty), 60) << "the needle points down and right";
    EXPECT_GT(up(twenty), 150);
    EXPECT_GT(left(twenty), 150);
}

}  // namespace
}  // namespace dh::test
