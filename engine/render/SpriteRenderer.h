#pragma once
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace dh {

// A flat picture in the world (a note on the wall, a glow), tinted by `color`.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
};

}  // namespace dh
