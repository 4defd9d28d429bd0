#pragma once
#include <map>
#include <string>

#include "engine/reflect/FieldTraits.h"

namespace dh {

// An animator's named switches; the scene file gives their starting values: {"Walk": false}.
struct AnimatorParameters {
    std::map<std::string, bool, std::less<>> values;
};

template <>
struct FieldTraits<AnimatorParameters> {
    static std::string Kind() { return "parameters"; }
    static void FromJson(AnimatorParameters& p, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const AnimatorParameters& p) {
        std::string s = "{";
        for (auto& [name, value] : p.values) s += (s.size() > 1 ? ", " : "") + name + ": " + (value ? "true" : "false");
        return s + "}";
    }
    static void Bind(AnimatorParameters&, const std::string&) {}
};

}  // namespace dh
