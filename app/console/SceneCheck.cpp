/*
 * Checks scene JSON files and gathers what is wrong with them as a list of issues. RunSceneCheck
 * loads the shared assets, picks the files and prints what CheckScene returns for each. CheckScene
 * parses one file and lets Checker build a real scene from it, in two passes: first the objects
 * with unfilled components, then the component fields. The built scene then goes through the name
 * check, the registered rules and, when asked for, the layout check, which all append to the same
 * list.
 */
#include "app/console/SceneCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "app/console/SceneLayoutCheck.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ComponentType.h"
#include "engine/scene/SceneRules.h"

namespace dh {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// "rotation" and "euler" are both allowed keys; that they exclude each other is checked in Make.
const std::set<std::string> kObjectKeys = {"name", "tag", "active", "layer", "position", "rotation",
                                           "euler", "scale", "components", "children"};

// Builds the scene as the loader does, but records every bad key, type and field and goes on
// without it.
class Checker : public LoadContext {
public:
    // The shared library is held by reference and must outlive the checker.
    Checker(std::string file, const AssetLibrary& shared) : file_(std::move(file)), shared_(shared) {}

    std::vector<SceneIssue> issues;
    Scene scene;
    ObjectLinks links;  // the objects each component names

    // Stops early only where there is nothing left to walk, such as a document that is not an
    // object; a missing name or an unknown key is recorded and the walk goes on.
    void Check(const Json& doc) {
        if (!doc.is_object()) return Error("", "", "the scene must be a JSON object");
        if (!doc.contains("name") || !doc["name"].is_string()) Error("", "name", "the scene needs a \"name\" string");
        for (auto& [key, _] : doc.items())
            if (key != "name" && key != "objects" && key != "assets") Error("", key, "unknown scene key");
        // The scene's own assets are added before any component is filled, because fields look
        // them up through FindAsset.
        if (doc.contains("assets")) {
            try {
                local_.AddAll(doc["assets"], file_);
            } catch (const std::exception& e) {
                Error("", "assets", e.what());
            }
        }
        if (!doc.contains("objects")) return;
        if (!doc["objects"].is_array()) return Error("", "objects", "\"objects\" must be a list");
        for (auto& o : doc["objects"]) Make(o, nullptr);
        // Filling waits until every object exists, so a field may name an object that stands later
        // in the file.
        for (auto& p : pending_) Fill(p);
    }

    void Error(const std::string& path, const std::string& field, const std::string& what) {
        issues.push_back({true, file_, path, field, what});
    }

    GameObject* FindObject(std::string_view path) override { return scene.Find(path); }
    // The scene's own asset wins over a shared one of the same kind and name.
    std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override {
        if (auto a = local_.Find(kind, name)) return a;
        return shared_.Find(kind, name);
    }

private:
    // Points into the scene and into the parsed document, so both must stay alive and unchanged
    // until Fill has run.
    struct Pending {
        Component* component;
        const Json* json;
        std::string path;
    };

    // Creates the object before reading its other keys, since issues are reported under its path.
    // An object without a usable name is reported as "Hall/?" under its parent Hall, or "?" at the
    // top, and is skipped together with its children.
    void Make(const Json& j, GameObject* parent) {
        std::string where = parent ? parent->Path() + "/?" : "?";
        if (!j.is_object()) return Error(where, "", "an object must be a JSON object");
        if (!j.contains("name") || !j["name"].is_string()) return Error(where, "name", "an object needs a \"name\" string");
        GameObject& o = scene.CreateObject(j["name"].get<std::string>(), parent);
        std::string path = o.Path();
        for (auto& [key, _] : j.items())
            if (!kObjectKeys.count(key)) Error(path, key, "unknown object key");
        if (j.contains("rotation") && j.contains("euler")) Error(path, "rotation", "give \"rotation\" or \"euler\", not both");
        // An absent key leaves the object's default. A value that throws becomes an issue under
        // its key, so one bad value does not hide problems in the keys after it.
        auto read = [&](const char* key, auto&& fill) {
            if (!j.contains(key)) return;
            try {
                fill(j[key]);
            } catch (const std::exception& e) {
                Error(path, key, e.what());
            }
        };
        read("tag", [&](const Json& v) { FieldTraits<std::string>::FromJson(o.tag, v, *this, "tag"); });
        read("layer", [&](const Json& v) { FieldTraits<int>::FromJson(o.layer, v, *this, "layer"); });
        read("active", [&](const Json& v) {
            bool active = true;
            FieldTraits<bool>::FromJson(active, v, *this, "active");
            // Reached only when the value converted; a bad one leaves the object's state as it
            // was.
            o.SetActive(active);
        });
        read("position", [&](const Json& v) { FieldTraits<Vector3>::FromJson(o.transform.localPosition, v, *this, "position"); });
        read("rotation", [&](const Json& v) { FieldTraits<Quaternion>::FromJson(o.transform.localRotation, v, *this, "rotation"); });
        read("euler", [&](const Json& v) {
            Vector3 e;
            FieldTraits<Vector3>::FromJson(e, v, *this, "euler");
            // Read after "rotation", so when a scene gives both, this one stays in the built
            // scene.
            o.transform.localRotation = Quaternion::Euler(e);
        });
        read("scale", [&](const Json& v) { FieldTraits<Vector3>::FromJson(o.transform.localScale, v, *this, "scale"); });
        if (j.contains("components")) {
            if (!j["components"].is_array()) {
                Error(path, "components", "\"components\" must be a list");
            } else {
                for (auto& c : j["components"]) {
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        Error(path, "components", "a component needs a \"type\" string");
                        continue;
                    }
                    std::string type = c["type"].get<std::string>();
                    auto component = ComponentRegistry::Instance().Create(type);
                    if (!component) {
                        Error(path, type, "unknown component type");
                        continue;
                    }
                    // The scene's object takes ownership, and only a pointer is queued. Components
                    // of an unknown type never get here, so Fill can rely on having a component.
                    pending_.push_back({&o.AddComponent(std::move(component)), &c, path});
                }
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) return Error(path, "children", "\"children\" must be a list");
            for (auto& child : j["children"]) Make(child, &o);
        }
    }

    // Every string of a component's fields that names an object, button wiring included.
    void Link(const Json& v, std::set<const GameObject*>& named) {
        // Matches any string that the scene resolves, whatever the field means, so a plain text
        // equal to an object's path counts as well. For JSON objects only the values are searched,
        // not the keys.
        if (v.is_string()) {
            if (const GameObject* o = scene.Find(v.get<std::string>())) named.insert(o);
        } else if (v.is_array() || v.is_object()) {
            for (auto& item : v) Link(item, named);
        }
    }

    void Fill(const Pending& p) {
        const ComponentTypeInfo& type = *p.component->Type();
        // Added even if the component names nothing, so links has one set per queued component, in
        // the same order.
        links.emplace_back();
        for (auto& [key, value] : p.json->items()) {
            if (key == "type") continue;
            // Runs before the field is checked, so a name in an unknown or refused field is still
            // recorded.
            Link(value, links.back());
            std::string field = type.name + "." + key;
            // Handled apart because it is set directly on the component and not looked up among
            // the fields of its type.
            if (key == "enabled") {
                if (value.is_boolean()) p.component->enabled = value.get<bool>();
                else Error(p.path, field, "expected true or false");
                continue;
            }
            const FieldInfo* info = type.FindField(key);
            if (!info) {
                Error(p.path, field, "no such field");
                continue;
            }
            try {
                // Passing this checker as the load context makes object and asset names resolve
                // against the scene just built.
                info->fromJson(*p.component, value, *this);
            } catch (const std::exception& e) {
                Error(p.path, field, e.what());
            }
        }
    }

    std::string file_;
    const AssetLibrary& shared_;
    AssetLibrary local_;
    std::vector<Pending> pending_;
};

// Objects of one parent that share a name: a path reaches only the first of them.
void CheckNames(const Scene& scene, const std::string& file, std::vector<SceneIssue>& issues) {
    // Top-level objects have a null parent and so are compared with each other.
    std::map<std::pair<const GameObject*, std::string>, int> seen;
    // Testing for exactly 2 gives one warning per repeated name: three objects called Door under
    // one parent are reported once, at the second.
    for (auto& o : scene.Objects())
        if (++seen[{o->Parent(), o->name}] == 2)
            issues.push_back({false, file, o->Path(), "name", "another object of the same parent has this name; paths reach only the first"});
}

// The game's own rules (a floor's snapshot objects, ...), registered by its components.
void CheckRules(const Scene& scene, int sceneIndex, const std::string& file, std::vector<SceneIssue>& issues) {
    std::vector<SceneProblem> problems;
    for (auto& rule : SceneRules::All()) rule(scene, sceneIndex, problems);
    // Whatever a rule reports counts as an error, unlike the repeated names above, which are
    // warnings.
    for (auto& p : problems) issues.push_back({true, file, p.objectPath, p.field, p.message});
}

// Keeps the order of the list, because a position in it serves as the scene index. A missing or
// unreadable catalogue gives an empty list, and an entry that is not a string ends the reading
// with the earlier ones kept.
std::vector<std::string> CatalogScenes(const fs::path& sceneDir) {
    std::vector<std::string> files;
    std::ifstream in(sceneDir / "scenes.json");
    if (!in) return files;
    try {
        Json catalog = Json::parse(in);
        for (auto& f : catalog.at("scenes")) files.push_back(f.get<std::string>());
    } catch (const std::exception&) {
    }
    return files;
}

}  // namespace

// Leaves out the empty parts; a full line reads: error: hall.json: object "Hall/Door": tag:
// message.
std::string SceneIssue::Line() const {
    std::string line = std::string(error ? "error: " : "warning: ") + file;
    if (!objectPath.empty()) line += ": object \"" + objectPath + "\"";
    if (!field.empty()) line += ": " + field;
    return line + ": " + message;
}

std::vector<SceneIssue> CheckScene(const std::string& file, const AssetLibrary& shared, const SceneCheckOptions& options) {
    Checker checker(file, shared);
    std::ifstream in(file);
    // A file that cannot be opened or parsed yields this single issue, as there is no scene for
    // the later checks.
    if (!in) return {{true, file, "", "", "cannot open the scene file"}};
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const std::exception& e) {
        return {{true, file, "", "", e.what()}};
    }
    checker.scene.file = file;
    checker.Check(doc);
    // A floor the catalogue does not list yet is known by its scene name.
    int floor = options.sceneIndex;
    // Applies only without a catalogue index: an unlisted scene named "floor2" is checked as 2,
    // while other names leave the index negative.
    if (floor < 0 && doc.is_object() && doc.contains("name")) {
        const Json& name = doc["name"];
        for (int n = 1; n <= 3; ++n)
            if (name == "floor" + std::to_string(n)) floor = n;
    }
    // Taken over first, so loading issues come before those of names, rules and layout.
    std::vector<SceneIssue> issues = std::move(checker.issues);
    CheckNames(checker.scene, file, issues);
    CheckRules(checker.scene, floor, file, issues);
    if (options.layoutRules) CheckLayout(checker.scene, checker.links, file, issues);
    return issues;
}

// Returns the number of errors, which the program turns into its exit code; warnings are printed
// and counted but do not make the check fail.
int RunSceneCheck(const std::string& what, const std::string& sceneDir, std::ostream& out) {
    fs::path dir(sceneDir);
    AssetLibrary shared;
    try {
        std::ifstream in(dir / "assets.json");
        // Having no assets.json is accepted and leaves the shared library empty, while a malformed
        // one ends the check before any scene is read.
        if (in) shared.AddAll(Json::parse(in), (dir / "assets.json").string());
    } catch (const std::exception& e) {
        out << "error: " << (dir / "assets.json").string() << ": " << e.what() << '\n';
        return 1;
    }
    std::vector<std::string> catalog = CatalogScenes(dir);
    // A file is a game scene when scenes.json lists it; its index picks the floor table.
    auto indexOf = [&](const fs::path& file) {
        for (size_t i = 0; i < catalog.size(); ++i) {
            std::error_code ec;
            // Compares the files themselves and not the spelling of their paths, so "./x.json"
            // matches "x.json". With the error code, a listed file that does not exist counts as
            // no match instead of throwing.
            if (fs::equivalent(dir / catalog[i], file, ec)) return static_cast<int>(i);
        }
        return -1;
    };
    std::vector<fs::path> files;
    if (what == "all") {
        for (auto& f : catalog) files.push_back(dir / f);
        // Scenes the level kit wrote that scenes.json does not list yet.
        std::vector<fs::path> written;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            // The three excluded names are JSON files of the same folder that are not scenes;
            // listed scenes are skipped because they were added above.
            if (e.path().extension() == ".json" && name != "scenes.json" && name != "assets.json" && name != "settings.json" &&
                indexOf(e.path()) < 0)
                written.push_back(e.path());
        }
        // Directory iteration has no defined order; sorting keeps the report the same from run to
        // run.
        std::sort(written.begin(), written.end());
        files.insert(files.end(), written.begin(), written.end());
        std::vector<fs::path> fixtures;
        if (fs::is_directory(dir / "dev"))
            for (auto& e : fs::directory_iterator(dir / "dev"))
                if (e.path().extension() == ".json" && indexOf(e.path()) < 0) fixtures.push_back(e.path());
        std::sort(fixtures.begin(), fixtures.end());
        files.insert(files.end(), fixtures.begin(), fixtures.end());
    } else {
        // A single file is taken as given, not relative to the scene folder.
        files.push_back(what);
    }
    int errors = 0, warnings = 0;
    for (auto& file : files) {
        SceneCheckOptions options;
        // An unlisted file gets -1, which sends CheckScene to the scene's name for the floor.
        options.sceneIndex = indexOf(file);
        // Test fixtures are laid out for the tests, not for a phone.
        options.layoutRules = options.sceneIndex >= 0 || file.parent_path().filename() != "dev";
        for (auto& issue : CheckScene(file.string(), shared, options)) {
            out << issue.Line() << '\n';
            (issue.error ? errors : warnings)++;
        }
    }
    // Printed even when nothing was wrong, for example: 1 scene checked: 0 errors, 2 warnings.
    out << files.size() << (files.size() == 1 ? " scene" : " scenes") << " checked: " << errors
        << (errors == 1 ? " error, " : " errors, ") << warnings << (warnings == 1 ? " warning\n" : " warnings\n");
    return errors;
}

}  // namespace dh
