/*
 * Implements Platform over SDL2: a window with its OpenGL context, input events, queued sound, a
 * clock and web addresses. OpenWindow comes first, since it starts SDL and makes the window, the
 * context and, where possible, the sound device. After that PollEvents drains SDL's queue through
 * Translate, which either drops an event or turns it into one PlatformEvent with positions in
 * lower-left drawable pixels. The finger and controller maps carry state from one poll to the
 * next, so presses, lifts and unplugging must all pass through Translate.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

#include "app/platform/Platform.h"

namespace dh {

namespace {

// Keycodes follow the keyboard layout: SDLK_w is the key that types w, wherever it sits.
Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_e: return Key::E;
        case SDLK_f: return Key::F;
        default: return Key::Other;
    }
}

// SDL's axes run -32768..32767 with y downward; the game's run -1..1 with y upward.
bool PadAxisOf(Uint8 axis, PadAxis& out, bool& flip) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; flip = false; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; flip = true; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; flip = false; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; flip = true; return true;
        // Triggers are axes too and end here; `out` stays unset, and Translate drops the event.
        default: return false;
    }
}

// False for a button the game has no use for; `out` is then unset and must not be read.
bool PadButtonOf(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        default: return false;
    }
}

// SDL counts left 1, middle 2, right 3, so the last two change places. Extra buttons keep SDL's
// number, from 4 up, and cannot collide with 0 to 2.
int MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return button;
    }
}

// SDL's queue: the mixer tops it up once a frame from the main thread.
class SdlAudio : public AudioOutput {
public:
    // Needs SDL's audio subsystem running. The zeroed `want` has no callback, which is what puts
    // the device in queue mode for Queue.
    bool Open() {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        // Only the frequency may differ from the request; SDL converts the rest, so Queue can go
        // on sending stereo floats.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) return false;
        // The device may run at another rate, such as 48000, and the mixer has to produce samples
        // at that one.
        rate_ = have.freq;
        // SDL opens a device paused; without this the queue would fill and never play.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    ~SdlAudio() override {
        if (device_) SDL_CloseAudioDevice(device_);
    }
    int SampleRate() const override { return rate_; }
    // SDL counts bytes and a stereo float frame is 8 of them: 8192 queued bytes are 1024 frames.
    std::size_t QueuedFrames() const override { return SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)); }
    void Queue(const float* samples, std::size_t frames) override {
        // SDL copies the samples, so the caller may reuse its buffer at once.
        SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * 2 * sizeof(float)));
    }

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
};

// Owns the SDL library as well as the window. A failed OpenWindow leaves what it had already made
// for the destructor to release.
class SdlPlatform : public Platform {
public:
    // The sound device is closed by hand because members die after this body, which would be after
    // SDL_Quit. Controllers also close before SDL_Quit, and the context goes before its window.
    // The tests cover an OpenWindow that stopped partway.
    ~SdlPlatform() override {
        audio_.reset();
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_Quit();
    }

    bool OpenWindow(const WindowSettings& settings, std::string& error) override {
        // Touch and mouse stay apart: a finger is a finger, the mouse is the pointer -1.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Otherwise a full-screen window could minimise itself when another window takes the
        // focus.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Sound and controllers are started later on their own, so that their absence cannot fail
        // the start.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = std::string("cannot start the video system: ") + SDL_GetError();
            return false;
        }
        // Set before the window is made, so that SDL is shut down even if a later step fails.
        initialised_ = true;
        // SDL reads these attributes when it creates the window and context, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // High DPI lets the framebuffer have more pixels than the window has units, which is why
        // positions are scaled in FromWindow.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (!settings.visible) flags |= SDL_WINDOW_HIDDEN;
        if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags);
        if (!window_) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        // Makes Present wait for the display's refresh. It acts on the current context, which
        // SDL_GL_CreateContext has just set.
        SDL_GL_SetSwapInterval(1);
        // Sound is welcome but not required: a machine without a device plays silently.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            auto audio = std::make_unique<SdlAudio>();
            // Kept only when the device opened; otherwise Audio() goes on returning nullptr.
            if (audio->Open()) audio_ = std::move(audio);
        }
        // Controllers are welcome too; those already plugged in arrive as added events.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        return true;
    }

    // Each SDL event yields at most one PlatformEvent, and the order of the queue is kept.
    std::vector<PlatformEvent> PollEvents() override {
        std::vector<PlatformEvent> events;
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, events);
        return events;
    }

    // Zero by zero until the window exists.
    Vector2 DrawableSize() const override {
        int w = 0, h = 0;
        if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    Vector2 WindowSize() const override {
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    Vector2 ScreenSize() const override {
        SDL_DisplayMode mode;
        // SDL gives a negative index on failure; the first display then stands in.
        int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return DrawableSize();
        // The mode is in the desktop's units; a high-density screen has more pixels than that.
        Vector2 window = WindowSize(), drawable = DrawableSize();
        // A 1280-unit window with 2560 drawable pixels has density 2, so a 1440 x 900 mode counts
        // as 2880 x 1800. A zero width falls back to 1 instead of dividing by it.
        float density = window.x > 0 ? drawable.x / window.x : 1;
        return {mode.w * density, mode.h * density};
    }
    void SetFullscreen(bool on) override {
        // The desktop kind of full screen keeps the display's own mode and stretches the window
        // over it.
        if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    bool Fullscreen() const override {
        return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    void Present() override { SDL_GL_SwapWindow(window_); }
    double Seconds() const override {
        // The counter's starting point is arbitrary, so only differences between two readings mean
        // anything.
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    void Sleep(double seconds) override {
        // Whole milliseconds only, cut off: 0.0169 s sleeps 16 ms and 0.0004 s asks for 0. The
        // test keeps a negative time from reaching the unsigned cast.
        if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000));
    }
    AudioOutput* Audio() override { return audio_.get(); }
    void OpenUrl(const std::string& url) override { SDL_OpenURL(url.c_str()); }

private:
    // Window coordinates (origin top-left) to drawable pixels (origin lower-left).
    Vector2 FromWindow(float x, float y) const {
        Vector2 window = WindowSize(), drawable = DrawableSize();
        float sx = window.x > 0 ? drawable.x / window.x : 1, sy = window.y > 0 ? drawable.y / window.y : 1;
        // With a 1280 x 720 window and a 2560 x 1440 framebuffer, (100, 20) becomes (200, 1440 -
        // 40) = (200, 1400).
        return {x * sx, drawable.y - y * sy};
    }
    // SDL gives finger positions as fractions of the window, so the drawable size alone scales
    // them and density plays no part.
    Vector2 FromNormalised(float x, float y) const {
        Vector2 drawable = DrawableSize();
        return {x * drawable.x, drawable.y - y * drawable.y};
    }
    // SDL's finger ids are large and never reused; the game wants small ids like a phone's.
    int FingerId(SDL_FingerID id, bool down) {
        auto it = fingers_.find(id);
        if (it != fingers_.end()) return it->second;
        // A move or lift of a finger whose press was not recorded gets no id; Translate drops any
        // negative one.
        if (!down) return -2;
        auto taken = [this](int candidate) {
            for (auto& [sdl, mine] : fingers_)
                if (mine == candidate) return true;
            return false;
        };
        // Takes the lowest free number: with 0 and 2 down, the next finger becomes 1.
        int small = 0;
        while (taken(small)) ++small;
        fingers_[id] = small;
        return small;
    }

    // Leaving the switch by break sends the event; a return drops it.
    void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
        PlatformEvent p;
        switch (e.type) {
            case SDL_QUIT:
                p.kind = PlatformEvent::Kind::Quit;
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED also reports changes the program makes itself, such as
                // SetFullscreen.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) p.kind = PlatformEvent::Kind::FocusLost;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) p.kind = PlatformEvent::Kind::FocusGained;
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) p.kind = PlatformEvent::Kind::Resized;
                else return;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                bool down = e.type == SDL_FINGERDOWN;
                p.id = FingerId(e.tfinger.fingerId, down);
                if (p.id < 0) return;
                p.point = FromNormalised(e.tfinger.x, e.tfinger.y);
                p.kind = down ? PlatformEvent::Kind::FingerDown
                              : (e.type == SDL_FINGERUP ? PlatformEvent::Kind::FingerUp : PlatformEvent::Kind::FingerMove);
                // Erased only after the id was read: the lift still carries it, and the number is
                // free for the next press.
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) return;
                p.kind = PlatformEvent::Kind::MouseMove;
                p.point = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) return;
                p.kind = PlatformEvent::Kind::MouseButton;
                p.id = MouseButtonOf(e.button.button);
                p.down = e.type == SDL_MOUSEBUTTONDOWN;
                p.point = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Hot-plugging: a pad plugged in at any time is opened and plays at once.
                if (SDL_IsGameController(e.cdevice.which)) {
                    // `which` is a device index in this event but an instance id in the removed
                    // one, so the map is keyed by instance id for the removal to find the pad.
                    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                }
                return;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                    SDL_GameControllerClose(it->second);
                    pads_.erase(it);
                }
                // The event does not say which pad went.
                p.kind = PlatformEvent::Kind::PadRemoved;
                break;
            case SDL_CONTROLLERAXISMOTION: {
                PadAxis axis;
                bool flip = false;
                if (!PadAxisOf(e.caxis.axis, axis, flip)) return;
                // -32768 / 32767 falls just below -1, hence the clamp. A stick pushed fully up
                // reads -32768, is clamped to -1 and flips to 1.
                float v = std::max(-1.0f, e.caxis.value / 32767.0f);
                p.kind = PlatformEvent::Kind::PadAxis;
                p.id = static_cast<int>(axis);
                p.value = flip ? -v : v;
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                PadButton button;
                if (!PadButtonOf(e.cbutton.button, button)) return;
                p.kind = PlatformEvent::Kind::PadButton;
                p.id = static_cast<int>(button);
                p.down = e.type == SDL_CONTROLLERBUTTONDOWN;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                p.kind = e.type == SDL_KEYDOWN ? PlatformEvent::Kind::KeyDown : PlatformEvent::Kind::KeyUp;
                p.key = KeyOf(e.key.keysym.sym);
                // SDL sends further key-down events while a key is held; this flag tells them from
                // the first press.
                p.repeat = e.key.repeat != 0;
                break;
            default:
                return;
        }
        out.push_back(p);
    }

    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<SdlAudio> audio_;
    // SDL's finger id to the small one, held only while that finger is down.
    std::map<SDL_FingerID, int> fingers_;
    // Open controllers by instance id; each handle is closed on removal or in the destructor.
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace

// No window exists yet: the caller still has to call OpenWindow.
std::unique_ptr<Platform> MakeSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace dh
