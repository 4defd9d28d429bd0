#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/audio/AudioPump.h"
#include "app/desktop/DesktopSettings.h"
#include "app/desktop/InputBridge.h"
#include "app/platform/Platform.h"
#include "app/render/Renderer.h"
#include "engine/core/Engine.h"

namespace dh {

// The game in a window: one engine, its window, renderer, mixer and input, and the frame loop
// that ties them: events → input feed → the engine's frame → settings → picture → sound.
class DesktopGame {
public:
    DesktopGame(std::unique_ptr<Platform> platform, EngineConfig config);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Opens the window (at the stored size unless `window` is given) and prepares drawing.
    bool Open(std::string& error, std::optional<WindowSettings> window = std::nullopt);

    Engine& GetEngine() { return *engine_; }
    Platform& GetPlatform() { return *platform_; }
    Renderer& GetRenderer() { return renderer_; }
    DesktopSettings& Settings() { return settings_; }

    // One frame of `realDelta` seconds. False once the game or the window asked to quit.
    bool Step(double realDelta);
    // Draws the current state without stepping the game.
    void Render();
    // Shows the frame a console script has just stepped, at the game's target frame rate, so that
    // the script can be watched; the window's events are read only for a quit (the script's own
    // fingers are the only input). False once the window asked to quit.
    bool ShowScriptedFrame();
    // Draws the current state and writes it as a PNG; false with a message on failure.
    bool Screenshot(const std::string& path, std::string& error);
    // Plays in real time until quit.
    void Run();

    // Where the last Step's time went, in seconds.
    struct Timing {
        double events = 0, simulation = 0, render = 0, audio = 0;
    };
    const Timing& LastTiming() const { return timing_; }

private:
    void ApplyQuality();
    void HandleRequests(const InputBridge::Requests& r);

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Engine> engine_;
    Renderer renderer_;
    InputBridge input_;
    DesktopSettings settings_;
    AudioPump audio_;
    const Scene* lastScene_ = nullptr;
    Timing timing_;
    int screenshotCount_ = 0;
    double lastShown_ = 0;
    bool open_ = false;
    bool quit_ = false;
};

}  // namespace dh
