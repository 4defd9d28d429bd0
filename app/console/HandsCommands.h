#pragma once
#include <functional>
#include <ostream>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace dh {

class GameObject;

// The console commands that play like a person's hands: they only put fingers on the screen (the
// on-screen joystick, drags over the look area, taps on buttons) and step frames, and watch the
// scene to decide what the fingers do next. None of them sets or calls anything of the game, so a
// route played with them proves that a player can play it.
class HandsCommands {
public:
    using FrameStepper = std::function<void(long frames)>;
    HandsCommands(Engine& engine, std::ostream& out, FrameStepper stepFrames);

    // Runs the command when it is one of these; false for any other command.
    // Throws CommandError when it cannot be carried out.
    bool Run(std::string_view command, std::string_view rest);

private:
    void WalkTo(std::string_view rest);
    void LookAt(std::string_view rest);
    void Tap(std::string_view rest);
    void WaitFor(std::string_view rest);
    void CloseAd(std::string_view rest);
    // Refuses the command while a full-screen advertisement covers the game: a player's finger
    // would land on the advertisement.
    void CheckNoFullScreenAd(std::string_view command, std::string_view path);

    // The look finger: pressed on the look area, moved by the step asked for each frame, lifted
    // and put down again (a new grip) before it would leave the area.
    struct LookFinger {
        bool down = false;
        int id = 0;
        Vector2 at{0, 0};
    };
    void Look(LookFinger& finger, Vector2 by);
    void Lift(LookFinger& finger);
    // Finger movement this frame that turns the view toward the point; the angle still to turn
    // (degrees, yaw and pitch together) is returned in `off`.
    Vector2 LookStep(Vector3 point, bool pitchToo, float& off);
    GameObject& Player();
    GameObject& ViewOf(GameObject& player);
    GameObject& Target(std::string_view path);

    Engine& engine_;
    std::ostream& out_;
    FrameStepper stepFrames_;
};

}  // namespace dh
