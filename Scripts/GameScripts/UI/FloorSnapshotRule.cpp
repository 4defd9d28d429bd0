/*
 * Registers a scene rule that holds a floor's snapshot table against the scene's SaveScr and
 * reports each reference left unset. A scene index with an empty table passes unchecked, while a
 * floor holding no SaveScr is itself reported.
 */
#include "Scripts/GameScripts/UI/FloorSnapshot.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRules.h"

namespace dh {

namespace {

// Every slot of a floor's snapshot table needs its object, or the floor's first save fails.
void CheckSnapshotObjects(const Scene& scene, int sceneIndex, std::vector<SceneProblem>& problems) {
    auto table = FloorTable(sceneIndex);
    if (table.empty()) return;
    for (auto& o : scene.Objects()) {
        auto* save = o->GetComponent<SaveScr>();
        if (!save) continue;
        for (size_t i = 0; i < table.size(); ++i) {
            const SnapshotSlot& slot = table[i];
            // A slot without an object pointer is read through volume, so every table entry must
            // fill one of the two.
            bool set = slot.object ? (save->*slot.object).IsSet() : (save->*slot.volume).IsSet();
            if (set) continue;
            std::string name = slot.object ? (save->*slot.object).FieldName() : (save->*slot.volume).FieldName();
            problems.push_back({o->Path(), "SaveScr." + (name.empty() ? "?" : name),
                                "not set: slot " + std::to_string(i + 1) + " of the floor's snapshot saves it"});
        }
        // Only the first SaveScr found is checked; getting past the loop therefore means there was
        // none.
        return;
    }
    problems.push_back({"", "SaveScr", "a floor needs a SaveScr (on Canvas) for its snapshot"});
}

const SceneRuleRegistration snapshotRule{CheckSnapshotObjects};

}  // namespace

}  // namespace dh
