#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/SceneLoader.h"

namespace dh {

namespace {
Engine* gCurrent = nullptr;

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/darkhouse";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/darkhouse";
    return "./darkhouse-data";
}

// Reads an optional JSON file of the scene folder; a file that exists but does not parse is an error.
std::optional<nlohmann::json> ReadOptionalJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}
}  // namespace

void ReportComponentError(const Component* component, std::string_view phase, const std::exception& error) {
    if (gCurrent) gCurrent->ReportError(component, phase, error);
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), settings_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    random.Seed(config_.seed);
    if (config_.dataDir.empty()) config_.dataDir = DefaultDataDir();
    FileSystem::CreateDirectory(config_.dataDir);
    RemoveStaleTemporaries();
    prefs_ = std::make_unique<Preferences>(config_.dataDir + "/prefs.json");
    if (!prefs_->LoadProblem().empty()) log.Write("preferences ignored, using the defaults: " + prefs_->LoadProblem());
    ReadCatalog();
    for (auto& make : SystemRegistry::Ordered()) systems_.push_back(make());
    previous_ = gCurrent;
    gCurrent = this;
}

namespace {
std::vector<std::pair<int, SystemRegistry::Factory>>& SystemFactories() {
    static std::vector<std::pair<int, SystemRegistry::Factory>> factories;
    return factories;
}
}  // namespace

void SystemRegistry::Add(int rank, Factory factory) { SystemFactories().emplace_back(rank, std::move(factory)); }

std::vector<SystemRegistry::Factory> SystemRegistry::Ordered() {
    auto sorted = SystemFactories();
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Factory> out;
    for (auto& [rank, factory] : sorted) out.push_back(factory);
    return out;
}

Engine::~Engine() {
    if (scene_) {
        for (auto& s : systems_) s->OnSceneUnloading(*scene_);
        scene_->DestroyAll();
        scene_.reset();
    }
    if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

// A process killed while it wrote a save or the preferences leaves its temporary file behind; the
// data directory and its folders (the saves) are where those writes happen.
void Engine::RemoveStaleTemporaries() {
    int removed = FileSystem::RemoveStaleTemporaries(config_.dataDir);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(config_.dataDir, error))
        if (entry.is_directory(error)) removed += FileSystem::RemoveStaleTemporaries(entry.path().string());
    if (removed > 0) log.Write("removed " + std::to_string(removed) + " unfinished file(s) left by an interrupted save");
}

void Engine::ReadCatalog() {
    if (auto catalog = ReadOptionalJson(config_.sceneDir + "/scenes.json")) {
        if (!catalog->contains("scenes") || !(*catalog)["scenes"].is_array())
            throw std::runtime_error(config_.sceneDir + "/scenes.json: expected {\"scenes\": [file, ...]}");
        for (auto& f : (*catalog)["scenes"]) {
            if (!f.is_string()) throw std::runtime_error(config_.sceneDir + "/scenes.json: scene entries are file names");
            sceneFiles_.push_back(config_.sceneDir + "/" + f.get<std::string>());
        }
    }
    if (auto settings = ReadOptionalJson(config_.sceneDir + "/settings.json")) *settings_ = *settings;
    if (auto assets = ReadOptionalJson(config_.sceneDir + "/assets.json"))
        assets_.AddAll(*assets, config_.sceneDir + "/assets.json");
}

std::string Engine::Setting(const std::string& pointer, const std::string& fallback) const {
    try {
        auto& v = settings_->at(nlohmann::json::json_pointer(pointer));
        return v.is_string() ? v.get<std::string>() : v.dump();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

std::string Engine::SceneFile(int index) const {
    if (index < 0 || index >= SceneCount()) return {};
    return sceneFiles_[static_cast<std::size_t>(index)];
}

void Engine::RequestLoad(int index) {
    if (index < 0 || index >= SceneCount()) {
        log.Write("error: there is no scene " + std::to_string(index));
        return;
    }
    pending_ = PendingLoadRequest{index, SceneFile(index)};
}

void Engine::RequestLoadFile(std::string path, int index) { pending_ = PendingLoadRequest{index, std::move(path)}; }

std::optional<int> Engine::PendingLoad() const {
    if (!pending_) return std::nullopt;
    return pending_->index;
}

bool Engine::LoadNow(int index) {
    if (index < 0 || index >= SceneCount()) {
        lastLoadError_ = "there is no scene " + std::to_string(index);
        log.Write("error: " + lastLoadError_);
        return false;
    }
    return LoadFileNow(SceneFile(index), index);
}

bool Engine::LoadFileNow(const std::string& path, int index) {
    return LoadBuilt([&] { return SceneLoader::LoadFile(path, assets_, index); });
}

bool Engine::LoadJsonNow(const nlohmann::json& document, const std::string& sourceName, int index) {
    return LoadBuilt([&] { return SceneLoader::LoadJson(document, sourceName, assets_, index); });
}

bool Engine::LoadBuilt(const std::function<std::unique_ptr<Scene>()>& build) {
    try {
        SwapScene(build());
        return true;
    } catch (const std::exception& e) {
        lastLoadError_ = e.what();
        log.Write(std::string("error: scene not loaded: ") + e.what());
        return false;
    }
}

void Engine::SwapScene(std::unique_ptr<Scene> next) {
    // The new scene is complete before the old one goes, so a broken file leaves the game as it was.
    if (scene_) {
        for (auto& s : systems_) s->OnSceneUnloading(*scene_);
        scene_->DestroyAll();
    }
    scene_ = std::move(next);
    // The ambient light belongs to the scene: each one starts at full intensity, so the menu's
    // brightness slider lights the menu alone and never carries into a floor.
    ambientIntensity = 1;
    reported_.clear();
    for (auto& s : systems_) s->OnSceneLoaded(*scene_);
}

Scene& Engine::CurrentScene() {
    if (!scene_) throw std::logic_error("no scene is loaded");
    return *scene_;
}

void Engine::Frame() { Frame(config_.frameDelta); }

void Engine::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void Engine::Seconds(double seconds) {
    int frames = static_cast<int>(seconds / config_.frameDelta + 0.5);
    Frames(frames);
}

void Engine::Frame(double realDelta) {
    time.unscaledDeltaTime = static_cast<float>(realDelta);
    time.deltaTime = static_cast<float>(realDelta * time.timeScale);
    time.unscaledTime += realDelta;
    time.realtimeSinceStartup += realDelta;
    time.time += realDelta * time.timeScale;
    ++time.frameCount;
    if (!scene_) {
        ApplyPendingLoad();
        return;
    }
    for (auto& s : systems_) s->BeginFrame(*scene_);
    // What became active since the last pass starts before the next step can deliver a trigger
    // event to it: before the first step, and after each step for what its events switched on.
    StartNewComponents();
    // Fixed steps of game time; the slack keeps n steps per n * 0.02 s despite rounding.
    time.fixedAccumulator += realDelta * time.timeScale;
    while (time.fixedAccumulator + 1e-7 >= time.fixedDeltaTime) {
        time.fixedAccumulator -= time.fixedDeltaTime;
        ++time.fixedStepCount;
        for (auto& s : systems_) s->FixedStep(*scene_, time.fixedDeltaTime);
        StartNewComponents();
    }
    UpdateComponents();
    scene_->StepRoutines(time.time, time.frameCount);
    scene_->FlushDestroyed();
    ApplyPendingLoad();
}

template <class Visit>
void Engine::ForEachLiveComponent(bool started, Visit visit) {
    // Objects made during a pass wait for the next frame. The list's storage is borrowed from the
    // previous frame's pass, so a frame allocates nothing here once the scene has settled.
    std::vector<GameObject*> objects = std::move(passObjects_);
    objects.clear();
    for (auto& o : scene_->Objects()) objects.push_back(o.get());
    for (GameObject* o : objects) {
        for (std::size_t i = 0; i < o->Components().size(); ++i) {
            Component* c = o->Components()[i].get();
            if (c->started_ != started || o->IsDestroyed() || !c->enabled || !o->activeInHierarchy()) continue;
            visit(*c);
        }
    }
    passObjects_ = std::move(objects);
}

void StartIfDue(Component& c) {
    GameObject* o = c.gameObject;
    if (c.started_ || !c.enabled || !o || o->IsDestroyed() || !o->activeInHierarchy()) return;
    c.started_ = true;
    Guarded(&c, "Start", [&] { c.Start(); });
}

void Engine::StartNewComponents() {
    // Objects made during a Start start in the next pass, like objects made during Update.
    ForEachLiveComponent(false, [](Component& c) { StartIfDue(c); });
}

void Engine::UpdateComponents() {
    ForEachLiveComponent(true, [](Component& c) { Guarded(&c, "Update", [&] { c.Update(); }); });
}

void Engine::SendApplicationPause() {
    if (!scene_) return;
    StartNewComponents();
    ForEachLiveComponent(true, [](Component& c) {
        Guarded(&c, "OnApplicationPause", [&] { c.OnApplicationPause(); });
    });
}

void Engine::ApplyPendingLoad() {
    if (!pending_) return;
    auto request = std::move(*pending_);
    pending_.reset();
    LoadFileNow(request.file, request.index);
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    if (scene_) systems_.back()->OnSceneLoaded(*scene_);
}

void Engine::ReportError(const Component* component, std::string_view phase, const std::exception& error) {
    std::string message = "error: ";
    message += component ? component->Describe() : std::string("engine");
    message += " (" + std::string(phase) + "): " + error.what();
    ++errorCount_;
    if (!reported_.insert({component, message}).second) return;
    errors_.push_back(message);
    log.Write(message);
}

}  // namespace dh
