#pragma once
#include <string>
#include <string_view>

#include "engine/anim/AnimatorParameters.h"
#include "engine/core/Component.h"

namespace dh {

// The switches a model's state machine reads ("Walk", "Open"). Game code only sets and reads them;
// the renderer, when there is one, picks the poses of `controller` from them.
class Animator : public Component {
public:
    AnimatorParameters parameters;
    std::string controller;

    // Sets a switch, adding it when the controller did not declare it.
    void SetBool(const std::string& name, bool value);
    // False for a switch that was never declared or set.
    bool GetBool(std::string_view name) const;
};

}  // namespace dh
