/*
 * Loads an animator's named switches from scene data and lets game code set and read them by name.
 */
#include "engine/anim/Animator.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/ComponentType.h"

namespace dh {

void FieldTraits<AnimatorParameters>::FromJson(AnimatorParameters& p, const Json& j, LoadContext&, const std::string&) {
    if (!j.is_object()) throw FieldError("expected an object of name: true or false, got " + j.dump());
    // Filled aside and moved in at the end, so a bad entry leaves the old switches intact and a
    // good object replaces them all.
    std::map<std::string, bool, std::less<>> values;
    for (auto& [name, value] : j.items()) {
        if (!value.is_boolean())
            throw FieldError("parameter \"" + name + "\": expected true or false, got " + value.dump());
        values[name] = value.get<bool>();
    }
    p.values = std::move(values);
}

void Animator::SetBool(const std::string& name, bool value) { parameters.values[name] = value; }

bool Animator::GetBool(std::string_view name) const {
    // Looks the name up without adding it, unlike the indexing in SetBool.
    auto found = parameters.values.find(name);
    return found != parameters.values.end() && found->second;
}

const ComponentType<Animator> animatorType{
    "Animator", {Field("parameters", &Animator::parameters), Field("controller", &Animator::controller)}};

}  // namespace dh
