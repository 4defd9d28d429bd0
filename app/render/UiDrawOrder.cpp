/*
 * Splits a batch's items into draws that each use one program, without changing the picture.
 * GroupForDrawing first boxes the vertices of each item, then takes the items in batch order and
 * searches the groups from the last one back for one the item can join. The groups hold indices
 * into the batch's items, so they mean something only while that batch is unchanged.
 */
#include "app/render/UiDrawOrder.h"

#include <algorithm>

namespace dh {

namespace {

struct Box {
    float minX, minY, maxX, maxY;
    // Strict comparisons: boxes that only share an edge, such as x 0 to 10 and x 10 to 20, do not
    // overlap.
    bool Overlaps(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
};

// The screen box of an item's vertices (x, y, u, v each).
Box BoxOf(const UiBatch& batch, const UiBatch::Item& item) {
    const std::vector<float>& v = batch.Vertices();
    // The first vertex seeds the box, so an item needs at least one.
    Box b{v[item.first * 4], v[item.first * 4 + 1], v[item.first * 4], v[item.first * 4 + 1]};
    for (int i = item.first; i < item.first + item.count; ++i) {
        b.minX = std::min(b.minX, v[i * 4]), b.maxX = std::max(b.maxX, v[i * 4]);
        b.minY = std::min(b.minY, v[i * 4 + 1]), b.maxY = std::max(b.maxY, v[i * 4 + 1]);
    }
    return b;
}

}  // namespace

std::vector<UiDrawGroup> GroupForDrawing(const UiBatch& batch, int (*kindOf)(const UiBatch::Item&)) {
    const std::vector<UiBatch::Item>& items = batch.Items();
    std::vector<Box> boxes;
    boxes.reserve(items.size());
    for (const UiBatch::Item& item : items) boxes.push_back(BoxOf(batch, item));
    std::vector<UiDrawGroup> groups;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const int kind = kindOf(items[static_cast<std::size_t>(i)]);
        int target = -1;
        // Button A, its label and a button B beside them make two groups, as B passes the label's
        // group and joins A's. If B overlapped the label, the search would stop there and B would
        // open a third group.
        for (int g = static_cast<int>(groups.size()) - 1; g >= 0 && target < 0; --g) {
            if (groups[static_cast<std::size_t>(g)].kind == kind) {
                target = g;
                break;
            }
            // Drawn before this group, the item would go under what the group draws over it.
            const std::vector<int>& members = groups[static_cast<std::size_t>(g)].items;
            if (std::any_of(members.begin(), members.end(), [&](int m) {
                    return boxes[static_cast<std::size_t>(m)].Overlaps(boxes[static_cast<std::size_t>(i)]);
                }))
                break;
        }
        if (target < 0) groups.push_back({kind, {i}});
        else groups[static_cast<std::size_t>(target)].items.push_back(i);
    }
    return groups;
}

}  // namespace dh
