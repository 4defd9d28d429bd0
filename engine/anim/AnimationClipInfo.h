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
    static void FromJson(AnimationClipInfo& c, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const AnimationClipInfo& c) { return c.name + " (" + FloatToString(c.length) + " s)"; }
    static void Bind(AnimationClipInfo&, const std::string&) {}
};

}  // namespace dh
