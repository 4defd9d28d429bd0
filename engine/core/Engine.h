#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Scene.h"
#include "engine/platform/DebugLog.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RandomSource.h"

namespace dh {

struct EngineConfig {
    std::string sceneDir = DARKHOUSE_SCENE_DIR;  // scenes.json, the scene files, assets.json, settings.json
    std::string dataDir;                          // the persistent-data directory; empty: the user's data directory
    uint32_t seed = 0;
    double frameDelta = 1.0 / 60.0;               // real seconds per frame of a headless run
};

// Game time advances by the frame's real delta times the time scale; nothing waiting in game time
// moves while the scale is 0. Physics runs in fixed steps of game time.
struct GameTime {
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    long frameCount = 0;
    long fixedStepCount = 0;
    double fixedAccumulator = 0;
};

// A part of the engine that takes part in every frame: input at the frame's start, physics and
// navigation in the fixed steps. Systems see each scene when it has been built.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}
    virtual void BeginFrame(Scene&) {}
    virtual void FixedStep(Scene&, float /*dt*/) {}
};

// The systems every engine starts with (input, physics, navigation), registered by their own files
// with a rank that fixes their order within each frame phase (lower first).
class SystemRegistry {
public:
    using Factory = std::function<std::unique_ptr<EngineSystem>()>;
    static void Add(int rank, Factory factory);
    static std::vector<Factory> Ordered();
};
template <class T>
struct RegisterSystem {
    explicit RegisterSystem(int rank) {
        SystemRegistry::Add(rank, [] { return std::unique_ptr<EngineSystem>(std::make_unique<T>()); });
    }
};

// The platform the game runs on: one current scene, the frame loop, time, and the services the
// components reach through the static helpers of Services.h.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& Config() const { return config_; }
    const std::string& DataDir() const { return config_.dataDir; }

    GameTime time;
    DebugLog log;
    RandomSource random;
    float ambientIntensity = 1;
    int targetFrameRate = -1;
    float listenerVolume = 1;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    // The desktop front-end hands web addresses to the system; headless runs only log them.
    std::function<void(const std::string&)> urlOpener;

    Preferences& Prefs() { return *prefs_; }
    // settings.json: values that are data rather than code (web addresses, keys).
    const nlohmann::json& Settings() const { return *settings_; }
    std::string Setting(const std::string& jsonPointer, const std::string& fallback = "") const;
    AssetLibrary& Assets() { return assets_; }

    // Scenes by index, as scenes.json lists them.
    int SceneCount() const { return static_cast<int>(sceneFiles_.size()); }
    std::string SceneFile(int index) const;
    // Requests a load; it takes effect at the end of the current frame (or of the next one).
    void RequestLoad(int index);
    void RequestLoadFile(std::string path, int index = -1);
    // Loads at once; for start-up and tests, outside a frame. False (and logged) on failure.
    bool LoadNow(int index);
    bool LoadFileNow(const std::string& path, int index = -1);
    bool LoadJsonNow(const nlohmann::json& document, const std::string& sourceName, int index = -1);
    bool HasScene() const { return scene_ != nullptr; }
    Scene& CurrentScene();
    std::optional<int> PendingLoad() const;
    // The error of the last failed load.
    const std::string& LastLoadError() const { return lastLoadError_; }

    // One frame: input, fixed physics steps, Start of new components, Update, routines, destroys
    // and a requested load.
    void Frame();
    void Frame(double realDelta);
    void Frames(int count);
    void Seconds(double seconds);

    // Tells every active and enabled component that the platform asks the game to pause.
    void SendApplicationPause();

    void AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* System() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    void ReportError(const Component* component, std::string_view phase, const std::exception& error);
    // Every component error reported, once each.
    const std::vector<std::string>& Errors() const { return errors_; }
    // How many times a component error was reported, repeats included: an error that recurs every
    // frame is logged once but still counts each time, so a caller can tell that a call failed.
    std::size_t ErrorCount() const { return errorCount_; }

private:
    void ReadCatalog();
    void RemoveStaleTemporaries();
    bool LoadBuilt(const std::function<std::unique_ptr<Scene>()>& build);
    void SwapScene(std::unique_ptr<Scene> next);
    // Visits each enabled component of the active objects present when the pass begins whose
    // Start has run (started) or is still to run (!started).
    template <class Visit>
    void ForEachLiveComponent(bool started, Visit visit);
    void StartNewComponents();
    void UpdateComponents();
    void ApplyPendingLoad();

    EngineConfig config_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<nlohmann::json> settings_;  // an object; behind a pointer so Engine.h needs no JSON parser
    AssetLibrary assets_;
    std::vector<std::string> sceneFiles_;
    std::unique_ptr<Scene> scene_;
    struct PendingLoadRequest {
        int index;
        std::string file;
    };
    std::optional<PendingLoadRequest> pending_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<GameObject*> passObjects_;
    std::vector<std::string> errors_;
    std::size_t errorCount_ = 0;
    std::set<std::pair<const Component*, std::string>> reported_;
    std::string lastLoadError_;
    Engine* previous_ = nullptr;
};

}  // namespace dh
