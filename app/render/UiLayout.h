#pragma once
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/ui/UIRect.h"

namespace dh {

class Canvas;
class Font;
class GameObject;

// Where interface elements sit on the screen. An element with a UIRect is exactly where the
// engine's pointer hit test finds it. An element without one is still drawn: a text is centred on
// its position without a box, a button or slider is as big as its label needs, and any other
// image stretches over its parent element (the whole canvas at the top), as a backdrop does.
class UiLayout {
public:
    UiLayout(Vector2 screenSize, const Font* font) : screen_(screenSize), font_(font) {}

    // The canvas the object belongs to, or nullptr.
    static const Canvas* CanvasOf(const GameObject& object);
    // Reference pixels to screen pixels for the canvas: it fits the screen with its aspect kept.
    float Scale(const Canvas& canvas) const;
    // The element's centre on screen.
    Vector2 Centre(const GameObject& object) const;
    // The element's rectangle; nullopt for a text without a UIRect.
    std::optional<UIRect::ScreenRect> RectOf(const GameObject& object) const;
    // The rectangle of the whole canvas on screen: all of it, since the groups anchor to its edges.
    UIRect::ScreenRect CanvasRect(const Canvas& canvas) const;

private:
    Vector2 screen_;
    const Font* font_;
};

}  // namespace dh
