#pragma once
#include <functional>
#include <string>
#include <vector>

namespace dh {

class Scene;

// What a game's scene must hold beyond what the loader enforces, for `--check-scene`. The game's
// components register their rules from a static object, as they register their types, so the
// checker reads them without knowing the components.
struct SceneProblem {
    std::string objectPath;  // empty for the scene as a whole
    std::string field;
    std::string message;
};

// `sceneIndex` is the scene's place in scenes.json (-1 when it is not listed).
using SceneRule = std::function<void(const Scene& scene, int sceneIndex, std::vector<SceneProblem>& problems)>;

class SceneRules {
public:
    static void Add(SceneRule rule);
    static const std::vector<SceneRule>& All();
};

// Registers a rule when the program starts: const SceneRuleRegistration floorRule{[](...) {...}};
struct SceneRuleRegistration {
    explicit SceneRuleRegistration(SceneRule rule) { SceneRules::Add(std::move(rule)); }
};

}  // namespace dh
