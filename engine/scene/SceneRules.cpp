/*
 * Keeps the scene rules in registration order in a function-local static, built on first use, so
 * registrations during static initialisation can run in any order.
 */
#include "engine/scene/SceneRules.h"

namespace dh {

namespace {
std::vector<SceneRule>& Rules() {
    static std::vector<SceneRule> rules;
    return rules;
}
}  // namespace

void SceneRules::Add(SceneRule rule) { Rules().push_back(std::move(rule)); }
const std::vector<SceneRule>& SceneRules::All() { return Rules(); }

}  // namespace dh
