#include "engine/anim/Animator.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

void Animator::SetBool(const std::string& name, bool value) { parameters.values[name] = value; }

bool Animator::GetBool(std::string_view name) const {
    auto found = parameters.values.find(name);
    return found != parameters.values.end() && found->second;
}

const ComponentType<Animator> animatorType{
    "Animator", {Field("parameters", &Animator::parameters), Field("controller", &Animator::controller)}};

}  // namespace dh
