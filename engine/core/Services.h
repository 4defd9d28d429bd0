#pragma once
// The engine's services as the components use them: short static helpers that act on the running
// engine, so that game code reads like the game's documents ("load scene 1", "the time scale").
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/platform/PlayerOptions.h"

namespace dh {

struct Time {
    static float DeltaTime() { return Engine::Current().time.deltaTime; }
    static float UnscaledDeltaTime() { return Engine::Current().time.unscaledDeltaTime; }
    static float FixedDeltaTime() { return Engine::Current().time.fixedDeltaTime; }
    static double Now() { return Engine::Current().time.time; }
    static double RealtimeSinceStartup() { return Engine::Current().time.realtimeSinceStartup; }
    static float TimeScale() { return Engine::Current().time.timeScale; }
    static void SetTimeScale(float scale) { Engine::Current().time.timeScale = scale < 0 ? 0 : scale; }
    static long FrameCount() { return Engine::Current().time.frameCount; }
};

struct Scenes {
    // Takes effect at the end of the frame.
    static void Load(int index) { Engine::Current().RequestLoad(index); }
    static int ActiveIndex() { return Engine::Current().CurrentScene().buildIndex; }
    static const std::string& ActiveName() { return Engine::Current().CurrentScene().name; }
    static Scene& Active() { return Engine::Current().CurrentScene(); }
};

struct Application {
    static void Quit();
    static void OpenURL(const std::string& url);
    static const std::string& PersistentDataPath() { return Engine::Current().DataDir(); }
    static int TargetFrameRate() { return Engine::Current().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps; }
    // A value of settings.json by JSON pointer ("/links/VK").
    static std::string Setting(const std::string& pointer) { return Engine::Current().Setting(pointer); }
};

struct Lighting {
    static float AmbientIntensity() { return Engine::Current().ambientIntensity; }
    static void SetAmbientIntensity(float value) { Engine::Current().ambientIntensity = value; }
};

// The player's settings from the preferences store (PlayerOptions.h), read where they apply.
struct Options {
    static float Get(const PlayerOption& option) { return PlayerOptions::Get(Engine::Current().Prefs(), option); }
    static bool IsOn(const PlayerOption& option) { return PlayerOptions::IsOn(Engine::Current().Prefs(), option); }
    static void Set(const PlayerOption& option, float value) {
        PlayerOptions::Set(Engine::Current().Prefs(), option, value);
    }
    static void Save() { Engine::Current().Prefs().Save(); }
};

struct AudioListener {
    static float Volume() { return Engine::Current().listenerVolume; }
    static void SetVolume(float value) { Engine::Current().listenerVolume = value; }
};

struct Log {
    static void Write(std::string line) { Engine::Current().log.Write(std::move(line)); }
};

struct Random {
    static float Range(float min, float max) { return Engine::Current().random.Range(min, max); }
    static int Range(int min, int maxExclusive) { return Engine::Current().random.Range(min, maxExclusive); }
    static float Value() { return Engine::Current().random.Value(); }
    static Vector3 InsideUnitSphere() { return Engine::Current().random.InsideUnitSphere(); }
};

// Deferred destruction, at the end of the frame.
inline void Destroy(GameObject& object) { object.scene()->Destroy(object); }

template <class T>
T* FindFirst(bool includeInactive = false) {
    return Engine::Current().CurrentScene().FindFirst<T>(includeInactive);
}

}  // namespace dh
