#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace dh {

// The keys the game listens to; everything else arrives as Other.
enum class Key { Other, Up, Down, Left, Right, W, A, S, D, Escape, F11, Enter, F12, E, F };

// A game controller's sticks (each axis in [-1, 1], y positive upward) and the buttons the game
// uses, by their place on the pad rather than their printed letter.
enum class PadAxis { LeftX, LeftY, RightX, RightY };
enum class PadButton { South, East, Start };

// One thing that happened to the window since the last poll. Points are drawable pixels with the
// origin at the lower-left corner, as the engine's input wants them.
struct PlatformEvent {
    enum class Kind {
        Quit,
        FocusLost,
        FocusGained,
        Resized,
        FingerDown,
        FingerMove,
        FingerUp,
        MouseMove,
        MouseButton,
        KeyDown,
        KeyUp,
        PadAxis,     // id: a PadAxis, value
        PadButton,   // id: a PadButton, down
        PadRemoved,  // a controller was unplugged: whatever it held lets go
    };
    Kind kind = Kind::Quit;
    int id = 0;           // finger id (small, reused) or mouse button (0 left, 1 right, 2 middle)
    Vector2 point{0, 0};  // finger or mouse position
    bool down = false;    // mouse button state
    Key key = Key::Other;
    bool repeat = false;  // a key held down repeating
    float value = 0;      // a pad axis
};

struct WindowSettings {
    std::string title = "Darkhouse";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool visible = true;
};

// Stereo sound out: the mixer queues interleaved float samples from the main thread and the
// device plays them, so no game code ever runs on the audio thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int SampleRate() const = 0;
    // Sample frames (left and right) queued and not played yet.
    virtual std::size_t QueuedFrames() const = 0;
    virtual void Queue(const float* interleavedStereo, std::size_t frames) = 0;
};

// What the game needs of the machine it runs on: a window with a GL 3.3 core (or GLES 3.0)
// context, its events, sound out, a clock and web addresses. The desktop uses SDL2; a browser
// build implements the same over its own APIs.
class Platform {
public:
    virtual ~Platform() = default;
    // Opens the window and makes its GL context current; false with a message on failure.
    virtual bool OpenWindow(const WindowSettings& settings, std::string& error) = 0;
    // Events since the last call, oldest first.
    virtual std::vector<PlatformEvent> PollEvents() = 0;
    // The size of the framebuffer in pixels, and of the window in the desktop's units.
    virtual Vector2 DrawableSize() const = 0;
    virtual Vector2 WindowSize() const = 0;
    // The whole screen's size in pixels, which picks the first start's quality. A phone's window
    // is its screen.
    virtual Vector2 ScreenSize() const { return DrawableSize(); }
    virtual void SetFullscreen(bool on) = 0;
    virtual bool Fullscreen() const = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    // Seconds on a steady clock, and a nap on it.
    virtual double Seconds() const = 0;
    virtual void Sleep(double seconds) = 0;
    // Sound out, or nullptr when there is no audio device.
    virtual AudioOutput* Audio() = 0;
    virtual void OpenUrl(const std::string& url) = 0;
};

std::unique_ptr<Platform> MakeSdlPlatform();

}  // namespace dh
