#pragma once
#include <functional>
#include <ostream>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace dh {

// The console commands that play the player's hands: fingers, axes, the on-screen joystick and
// drags over UI elements, and the positions and rotations they lead to.
class InputCommands {
public:
    using FrameStepper = std::function<void(long frames)>;
    InputCommands(Engine& engine, std::ostream& out, FrameStepper stepFrames);

    // Runs the command when it is one of these; false for any other command.
    // Throws CommandError when it cannot be carried out.
    bool Run(std::string_view command, std::string_view rest);

private:
    void Touch(std::string_view rest);
    void Axis(std::string_view rest);
    void Joystick(std::string_view rest);
    void Drag(std::string_view rest);
    void Pose(std::string_view rest, bool rotation);
    // `rect PATH`: where the element is on the screen, in pixels from the lower-left corner.
    void Rect(std::string_view rest);

    Engine& engine_;
    std::ostream& out_;
    FrameStepper stepFrames_;
    // The finger the joystick command holds down, and the joystick it holds.
    Ref<GameObject> stickHeld_;
    bool stickFingerDown_ = false;
    Vector2 stickFingerAt_{0, 0};
};

}  // namespace dh
