/*
 * Reads clips from scene data and plays them by the game clock. Nothing counts down: Play notes a
 * name and a start time, and Current works out on each query whether that clip is still running.
 */
#include "engine/anim/Animation.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void FieldTraits<AnimationClipInfo>::FromJson(AnimationClipInfo& c, const Json& j, LoadContext&, const std::string&) {
    if (!j.is_object()) throw FieldError("expected {\"name\": ..., \"length\": seconds}, got " + j.dump());
    for (auto& [key, value] : j.items())
        if (key != "name" && key != "length") throw FieldError("unknown field \"" + key + "\" in a clip");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        throw FieldError("name: expected a clip name");
    if (!j.contains("length") || !j["length"].is_number() || j["length"].get<double>() < 0)
        throw FieldError("length: expected seconds, at least 0");
    // Assigned only after every check has passed, so a rejected clip leaves the target unchanged.
    c.name = j["name"].get<std::string>();
    c.length = j["length"].get<float>();
}

// With duplicate names the first clip wins. The pointer is valid only until the clips vector
// changes.
const AnimationClipInfo* Animation::Find(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimationClipInfo* Animation::Current() const {
    if (current_.empty()) return nullptr;
    const AnimationClipInfo* clip = Find(current_);
    // A 1.5 s clip started at 10 is playing at 11.4 and over at 11.5; a clip of length 0 is over
    // at once.
    if (!clip || Engine::Current().time.time - startedAt_ >= clip->length) return nullptr;
    return clip;
}

bool Animation::Play(const std::string& name) {
    if (!Find(name)) {
        Engine::Current().log.Write("animation " + name + " not found on " + gameObject->Path());
        return false;
    }
    // Keeping the name rather than a pointer lets the clips change while one plays; a clip that is
    // removed simply stops counting as playing.
    current_ = name;
    startedAt_ = Engine::Current().time.time;
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationClipInfo* clip = Current();
    return clip && clip->name == name;
}

bool Animation::isPlaying() const { return Current() != nullptr; }

void Animation::Stop() { current_.clear(); }

void Animation::Start() {
    if (playAutomatically && !clips.empty()) Play(clips.front().name);
}

const ComponentType<Animation> animationType{
    "Animation",
    {Field("clips", &Animation::clips), Field("playAutomatically", &Animation::playAutomatically)},
    {Operation("Play", &Animation::Play), Operation("Stop", &Animation::Stop)}};

}  // namespace dh
