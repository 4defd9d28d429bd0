#pragma once
#include <string>

#include "engine/reflect/FieldTraits.h"

namespace dh {

// A clip an Animation plays by name, and how long it runs: {"name": "Open", "length": 1.5}.
struct AnimationClipInfo {
    std::string name;
    float length = 0;  // seconds
};

template <>
struct FieldTraits<AnimationClipInfo> {
    static std::string Kind() { return "AnimationClip"; }
    static void FromJson(AnimationClipInfo& c, const Json& j, LoadContext&, const std::string&) {
        if (!j.is_object()) throw FieldError("expected {\"name\": ..., \"length\": seconds}, got " + j.dump());
        for (auto& [key, value] : j.items())
            if (key != "name" && key != "length") throw FieldError("unknown field \"" + key + "\" in a clip");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            throw FieldError("name: expected a clip name");
        if (!j.contains("length") || !j["length"].is_number() || j["length"].get<double>() < 0)
            throw FieldError("length: expected seconds, at least 0");
        c.name = j["name"].get<std::string>();
        c.length = j["length"].get<float>();
    }
    static std::string ToString(const AnimationClipInfo& c) { return c.name + " (" + FloatToString(c.length) + " s)"; }
    static void Bind(AnimationClipInfo&, const std::string&) {}
};

}  // namespace dh
