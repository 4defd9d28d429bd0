#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace dh {

class AssetLibrary;

// One thing wrong with a scene file: an error (the loader would refuse the scene, or the floor
// would fail in play) or a warning (it loads, but a floor must not look like that).
struct SceneIssue {
    bool error = true;
    std::string file;
    std::string objectPath;  // empty for the scene as a whole
    std::string field;       // "DoorScr.col", "position", ... or empty
    std::string message;
    // "error: FILE: object "PATH": FIELD: message"
    std::string Line() const;
};

struct SceneCheckOptions {
    int sceneIndex = -1;      // the scene's index in scenes.json: floors 1 to 3 check their snapshot table
                              // (a scene not listed yet named "floor1" to "floor3" counts as that floor)
    bool layoutRules = true;  // the phone layout rules of the game's screens (not for test fixtures)
};

// Every error of the file, not only the first: each object key, component and field is read on
// its own, the way the loader reads it. Then the floor's own rules.
std::vector<SceneIssue> CheckScene(const std::string& file, const AssetLibrary& shared, const SceneCheckOptions& options);

// `--check-scene FILE` or `--check-scene all` (every scene of scenes.json, the other scenes in the
// scene folder, then every fixture in dev/): prints each issue on a line of its own and returns the
// number of errors.
int RunSceneCheck(const std::string& what, const std::string& sceneDir, std::ostream& out);

}  // namespace dh
