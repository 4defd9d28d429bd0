/*
 * Runs the windowed game frame by frame. A Step polls the platform's events, lets the input bridge
 * turn them into game input and requests, carries out the requests, advances the engine, and then
 * draws, mixes and presents. Settings link the preferences to the renderer: a changed quality
 * level is applied before the picture is drawn. Open must succeed before frames are drawn, and the
 * engine must outlive the input and settings objects' use of it.
 */
#include "app/desktop/DesktopGame.h"

#include <algorithm>

#include "app/desktop/GamePause.h"
#include "app/render/AdOverlay.h"
#include "engine/ads/AdSystem.h"
#include "app/desktop/SceneActions.h"
#include "engine/input/InputFeed.h"

namespace dh {

// input_ and settings_ are bound to *engine_, so engine_ must stay declared before them: members
// are built in the order of declaration, not of this list.
DesktopGame::DesktopGame(std::unique_ptr<Platform> platform, EngineConfig config)
    : platform_(std::move(platform)),
      engine_(std::make_unique<Engine>(std::move(config))),
      input_(*engine_),
      settings_(*engine_) {
    // The opener keeps the bare platform pointer. It stays valid because the destructor drops the
    // engine while platform_ still exists.
    Platform* p = platform_.get();
    engine_->urlOpener = [p](const std::string& url) { p->OpenUrl(url); };
}

DesktopGame::~DesktopGame() {
    // What the bridge holds down is let go while the engine still exists, then the shared feed is
    // cleared, and the engine goes last.
    input_.Release();
    InputFeed::Reset();
    engine_.reset();
}

bool DesktopGame::Open(std::string& error, std::optional<WindowSettings> window) {
    WindowSettings w = window ? *window : settings_.Window();
    if (!platform_->OpenWindow(w, error)) return false;
    if (!renderer_.Init(error)) return false;
    // Must come before ApplyQuality, which reads the stored level. With a level already stored,
    // this changes nothing.
    settings_.ChooseFirstQuality(platform_->ScreenSize());
    ApplyQuality();
    InputFeed::SetScreenSize(platform_->DrawableSize());
    open_ = true;
    return true;
}

void DesktopGame::ApplyQuality() { renderer_.SetQuality(RenderQuality::Level(settings_.QualityLevel())); }

// Runs before the engine's frame, so a pause or a prompt counts in the same step. A quit only sets
// a flag: the step still finishes and then returns false.
void DesktopGame::HandleRequests(const InputBridge::Requests& r) {
    if (r.quit) quit_ = true;
    if (r.pause) RequestPause(*engine_);
    if (r.back) SceneActions::Back(*engine_);
    if (r.togglePause) SceneActions::TogglePause(*engine_);
    if (r.closePanel) SceneActions::ClosePanel(*engine_);
    if (r.prompt) SceneActions::PressPrompt(*engine_);
    if (r.flashlight) SceneActions::ToggleFlashlight(*engine_);
    if (r.toggleFullscreen) {
        platform_->SetFullscreen(!platform_->Fullscreen());
        // Read back after the switch, so the new state is what gets stored.
        settings_.StoreWindow(platform_->WindowSize(), platform_->Fullscreen());
    }
    if (r.resized) settings_.StoreWindow(platform_->WindowSize(), platform_->Fullscreen());
    if (r.screenshot) {
        std::string error;
        Screenshot("darkhouse-" + std::to_string(++screenshotCount_) + ".png", error);
    }
}

bool DesktopGame::Step(double realDelta) {
    double t0 = platform_->Seconds();
    // A stall must not make the game leap: a frame that took 0.5 s advances it by 0.1 s, and a
    // negative time counts as 0.
    double frameTime = std::clamp(realDelta, 0.0, 0.1);
    InputBridge::Requests requests =
        input_.Feed(platform_->PollEvents(), platform_->DrawableSize(), static_cast<float>(frameTime));
    HandleRequests(requests);
    double t1 = platform_->Seconds();
    engine_->Frame(frameTime);
    // Checked after the engine's frame, so a scene change made there is noticed before the next
    // Feed. lastScene_ starts as null, so the first scene counts as new too.
    if (engine_->HasScene() && &engine_->CurrentScene() != lastScene_) {
        // A new scene: nothing held carries over into it.
        lastScene_ = &engine_->CurrentScene();
        input_.Release();
    }
    if (settings_.FollowQualitySlider()) ApplyQuality();
    double t2 = platform_->Seconds();
    Render();
    double t3 = platform_->Seconds();
    if (AudioOutput* out = platform_->Audio(); out && engine_->HasScene())
        audio_.Frame(*out, engine_->CurrentScene(), engine_->listenerVolume * settings_.MasterVolume(),
                     engine_->time.timeScale);
    platform_->Present();
    double t4 = platform_->Seconds();
    // The audio figure also covers Present, so time spent waiting there shows up in it; the
    // simulation figure includes following the quality slider.
    timing_ = {t1 - t0, t2 - t1, t3 - t2, t4 - t3};
    return !quit_ && !engine_->quitRequested;
}

bool DesktopGame::ShowScriptedFrame() {
    for (const PlatformEvent& event : platform_->PollEvents())
        if (event.kind == PlatformEvent::Kind::Quit) quit_ = true;
    Render();
    platform_->Present();
    // Without a vertical sync the script keeps to the game's target frame rate too.
    int target = engine_->targetFrameRate > 0 ? engine_->targetFrameRate : 60;
    // At 60 frames a second a frame lasts 16.7 ms. If 5 ms have gone since the last one, 11.7 ms
    // are spare and the sleep takes 10.7, since a sleep can wake late.
    double spare = 1.0 / target - (platform_->Seconds() - lastShown_);
    if (spare > 0.002) platform_->Sleep(spare - 0.001);
    lastShown_ = platform_->Seconds();
    return !quit_;
}

void DesktopGame::Render() {
    renderer_.SetGamma(settings_.Gamma());
    renderer_.Draw(engine_->HasScene() ? &engine_->CurrentScene() : nullptr, engine_->ambientIntensity,
                   platform_->DrawableSize(), engine_->time.realtimeSinceStartup);
    // The advertisements lie over everything the game draws.
    if (auto* ads = engine_->System<AdSystem>(); ads && ads->HasService())
        AdOverlay::Draw(renderer_.Interface(), ads->Service(), platform_->DrawableSize());
}

bool DesktopGame::Screenshot(const std::string& path, std::string& error) {
    if (!open_) {
        error = "screenshot needs the game window";
        return false;
    }
    // Drawn anew but not presented. A screenshot request is handled before the engine's frame, so
    // the picture does not yet show that step.
    Render();
    Image8 image = renderer_.ReadPixels(platform_->DrawableSize());
    if (!WritePng(path, image)) {
        error = "cannot write the screenshot \"" + path + "\"";
        return false;
    }
    engine_->log.Write("screenshot " + path);
    return true;
}

void DesktopGame::Run() {
    double last = platform_->Seconds();
    for (;;) {
        double now = platform_->Seconds();
        double delta = now - last;
        last = now;
        if (!Step(delta)) break;
        // Without a vertical sync the loop keeps to the game's target frame rate.
        int target = engine_->targetFrameRate > 0 ? engine_->targetFrameRate : 60;
        // Measured from the start of this pass, so the time Step took is already taken off.
        double spare = 1.0 / target - (platform_->Seconds() - now);
        if (spare > 0.002) platform_->Sleep(spare - 0.001);
    }
}

}  // namespace dh
