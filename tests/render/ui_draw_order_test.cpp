#include <gtest/gtest.h>

#include "app/render/UiDrawOrder.h"

namespace dh::test {
namespace {

// Rectangles of kind 0 (plain) and 1 (rounded), by their screen boxes.
UIRect::ScreenRect Box(float x, float y, float w, float h) {
    UIRect::ScreenRect r;
    r.min = {x, y};
    r.max = {x + w, y + h};
    return r;
}

int KindOf(const UiBatch::Item& item) { return item.style.radius > 0 ? 1 : 0; }

std::vector<std::vector<int>> Groups(const std::vector<std::pair<UIRect::ScreenRect, int>>& shapes) {
    UiBatch batch;
    for (const auto& [rect, kind] : shapes) {
        UiShapeStyle style;
        style.radius = kind == 1 ? 4.0f : 0.0f;
        batch.Shape(rect, Color::White(), style);
    }
    std::vector<std::vector<int>> out;
    for (const UiDrawGroup& g : GroupForDrawing(batch, KindOf)) out.push_back(g.items);
    return out;
}

TEST(UiDrawOrderTest, ShapesOfAKindShareADrawUnlessSomethingBetweenCoversThem) {
    // Two buttons with a plain label each, side by side: two draws, each item's order kept.
    EXPECT_EQ(Groups({{Box(0, 0, 100, 40), 1}, {Box(10, 10, 50, 20), 0}, {Box(200, 0, 100, 40), 1},
                      {Box(210, 10, 50, 20), 0}}),
              (std::vector<std::vector<int>>{{0, 2}, {1, 3}}));
    // The second button lies under the first label: it may not be drawn before that label.
    EXPECT_EQ(Groups({{Box(0, 0, 100, 40), 1}, {Box(10, 10, 50, 20), 0}, {Box(40, 15, 100, 40), 1}}),
              (std::vector<std::vector<int>>{{0}, {1}, {2}}));
    // Boxes that only touch do not cover each other.
    EXPECT_EQ(Groups({{Box(0, 0, 10, 10), 0}, {Box(10, 0, 10, 10), 1}, {Box(20, 0, 10, 10), 0}}),
              (std::vector<std::vector<int>>{{0, 2}, {1}}));
}

}  // namespace
}  // namespace dh::test
