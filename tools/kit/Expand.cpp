/*
 * Turns a compact scene source into a full scene: prefab instances become plain objects,
 * parameters are filled in, overrides applied and relative references made absolute. ExpandSource
 * drives one Expander in a fixed order. It expands the roots into Node trees, merges in the plan's
 * geometry, indexes the paths of all roots, and then finishes each root into Json. References are
 * resolved in that last step because they may name an object anywhere in the scene. The result is
 * then run through the engine's own loader, and errors name the prefab instance they came from.
 */
#include <fstream>
#include <map>
#include <set>

#include "engine/assets/AssetLibrary.h"
#include "engine/reflect/ComponentType.h"
#include "engine/scene/SceneLoader.h"
#include "tools/kit/Node.h"

namespace dh::kit {

namespace {

namespace fs = std::filesystem;

// The keys of a scene object, in the order the kit writes them.
const std::vector<std::string> kObjectOrder = {"name", "tag", "active", "layer", "position",
                                               "rotation", "euler", "scale", "components"};
// Must stay in step with kObjectOrder: a key accepted here but absent there is dropped without an
// error, since Expand and Reorder copy only the ordered keys. "children" is the exception, because
// child objects live in Node::children.
const std::set<std::string> kObjectKeys = {"name",  "tag",   "active",     "layer",   "position",
                                           "rotation", "euler", "scale", "components", "children"};
const std::set<std::string> kInstanceKeys = {"prefab", "name",  "tag",    "active", "layer",      "position", "rotation",
                                             "euler",  "scale", "params", "set",    "components", "children", "add"};
// The keys a "set" entry may replace whole. "components" is left out, so component values are
// reached only as Type.field.
const std::set<std::string> kTransformKeys = {"name", "tag", "active", "layer", "position", "rotation", "euler", "scale"};

struct Prefab {
    // Default values, which also declare the parameter names an instance may pass.
    Json params = Json::object();
    // The body as written, with its $ markers still in place. Instance substitutes into a copy, so
    // one loaded prefab serves differing instances.
    Json object;
};

// The instances around the object being expanded, outermost first.
struct Frame {
    std::string prefab;
    // Full path of the instance's root object, from the scene root.
    std::string instancePath;
};
using Chain = std::vector<Frame>;

// Lists the innermost instance first. For house at A holding door at A/D it gives: prefab "door",
// instance A/D in prefab "house", instance A. An empty chain gives an empty string, which Fail
// then leaves out.
std::string Describe(const Chain& chain) {
    std::string s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!s.empty()) s += " in ";
        s += "prefab \"" + it->prefab + "\", instance " + it->instancePath;
    }
    return s;
}

// Root objects have an empty parent, so paths carry no leading slash.
std::string Join(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

// Keeps empty parts: "a//b" gives "a", "", "b", and an empty path gives one empty part.
// ResolveReferences skips such parts, while Descend looks for a child with that empty name.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool IsIdentifier(const std::string& s) {
    // The cast matters because the ctype functions are undefined for negative char values, which
    // non-ASCII bytes can be.
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Needs the slash, so a bare "." or ".." in a component field stays ordinary text.
bool IsRelative(const std::string& s) { return s.rfind("./", 0) == 0 || s.rfind("../", 0) == 0; }

// Puts an object's keys back in the written order after overrides added some at the end.
void Reorder(Json& object) {
    // Keys outside kObjectOrder do not survive this, so it is meant for Node::object and not for a
    // full object with "children".
    Json ordered = Json::object();
    for (auto& key : kObjectOrder)
        if (object.contains(key)) ordered[key] = object[key];
    object = std::move(ordered);
}

// "type" first, then "enabled", then the fields as written.
Json OrderComponent(const Json& c) {
    Json ordered = Json::object();
    // Reads through a const reference, which cannot insert a missing key, so "type" must already
    // be present.
    ordered["type"] = c["type"];
    if (c.contains("enabled")) ordered["enabled"] = c["enabled"];
    for (auto& [key, value] : c.items())
        if (key != "type" && key != "enabled") ordered[key] = value;
    return ordered;
}

// Holds the state of one source's expansion. Call Expand on the roots first, then Index on every
// finished root, and only then Finish, which looks up references in the index. Overrides may
// rename or add objects, so an index built earlier would hold stale paths.
class Expander {
public:
    Expander(std::string source, const KitOptions& options) : source_(std::move(source)), options_(options) {}

    // Builds messages of the form: source: object "path" (origin): what. Empty parts are left out.
    // LoadBack searches loader errors for the same object marker.
    [[noreturn]] void Fail(const std::string& origin, const std::string& objectPath, const std::string& what) const {
        std::string msg = source_;
        if (!objectPath.empty()) msg += ": object \"" + objectPath + "\"";
        if (!origin.empty()) msg += " (" + origin + ")";
        throw KitError(msg + ": " + what);
    }

    // Recursively turns one written object into a Node. Objects from a prefab body arrive with
    // parameters already substituted, and the chain tells which instances they came from.
    Node Expand(const Json& j, const std::string& parentPath, const Chain& chain) {
        // The name is not yet known to be valid, so early errors show a placeholder, such as
        // "World/?".
        std::string where = Join(parentPath, "?");
        if (!j.is_object()) Fail(Describe(chain), where, "an object must be a JSON object");
        // Comes before the name check because an instance may omit "name" and take it from its
        // prefab.
        if (j.contains("prefab")) return Instance(j, parentPath, chain);
        if (!j.contains("name") || !j["name"].is_string()) Fail(Describe(chain), where, "an object needs a \"name\" string");
        std::string path = Join(parentPath, j["name"].get<std::string>());
        for (auto& [key, _] : j.items()) {
            // Tested ahead of the general key check only to give a more helpful message.
            if (key == "params" || key == "set") Fail(Describe(chain), path, "\"" + key + "\" belongs to a prefab instance, and this object has no \"prefab\"");
            if (!kObjectKeys.count(key)) Fail(Describe(chain), path, "unknown object key \"" + key + "\"");
        }
        Node node;
        node.origin = Describe(chain);
        // Copying in list order gives the same key order however the source was written.
        for (auto& key : kObjectOrder)
            if (j.contains(key)) node.object[key] = j[key];
        if (j.contains("components")) CheckComponents(j["components"], node.origin, path);
        if (j.contains("children")) {
            if (!j["children"].is_array()) Fail(node.origin, path, "\"children\" must be a list");
            // Children keep the same chain, so a nested instance inside a prefab body can still
            // detect that it loops back to an enclosing prefab.
            for (auto& child : j["children"]) node.children.push_back(Expand(child, path, chain));
        }
        return node;
    }

    // Checks the finished tree: every component type and field against the registry, every
    // relative reference written out as the absolute path it names.
    Json Finish(Node& node, const std::string& parentPath) {
        std::string path = Join(parentPath, node.Name());
        // Works on a copy, so the Node keeps its unresolved values.
        Json out = node.object;
        if (out.contains("components")) {
            Json components = Json::array();
            for (auto& c : out["components"]) {
                std::string type = c["type"].get<std::string>();
                const ComponentTypeInfo* info = ComponentRegistry::Instance().Find(type);
                if (!info) Fail(node.origin, path, "unknown component type \"" + type + "\"");
                Json fixed = OrderComponent(c);
                // The loop hands out references into the ordered copy, so resolving a value
                // changes the component that is pushed below.
                for (auto& [key, value] : fixed.items()) {
                    if (key == "type") continue;
                    // "enabled" is accepted on each component type without being a registered
                    // field.
                    if (key != "enabled" && !info->FindField(key)) Fail(node.origin, path, type + " has no field \"" + key + "\"");
                    ResolveReferences(value, path, node.origin, type + "." + key);
                }
                components.push_back(std::move(fixed));
            }
            out["components"] = std::move(components);
        }
        if (!node.children.empty()) {
            Json children = Json::array();
            for (auto& child : node.children) children.push_back(Finish(child, path));
            out["children"] = std::move(children);
        }
        return out;
    }

    // Counts how many objects share a path and keeps the origin of the first. Duplicates are not
    // an error here; ResolveReferences rejects them only when a relative reference names one.
    void Index(const Node& node, const std::string& parentPath) {
        std::string path = Join(parentPath, node.Name());
        auto& entry = paths_[path];
        entry.count++;
        if (entry.count == 1) entry.origin = node.origin;
        for (auto& child : node.children) Index(child, path);
    }

    // The prefab and instance that made the object at `path`, for errors the loader reports.
    std::string OriginOf(const std::string& path) const {
        auto it = paths_.find(path);
        return it == paths_.end() ? std::string() : it->second.origin;
    }

private:
    struct PathEntry {
        int count = 0;
        std::string origin;
    };

    // Checks shape only. Type and field names wait for Finish, when parameters and overrides are
    // in their final form.
    void CheckComponents(const Json& components, const std::string& origin, const std::string& path) const {
        if (!components.is_array()) Fail(origin, path, "\"components\" must be a list");
        for (auto& c : components)
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(origin, path, "a component needs a \"type\" string");
    }

    // Reads a prefab once and then serves it from the cache. The chain and path serve only error
    // messages. The returned reference stays valid while nested prefabs load, because inserting
    // into a std::map does not move its elements.
    const Prefab& Load(const std::string& name, const Chain& chain, const std::string& path) {
        auto cached = prefabs_.find(name);
        if (cached != prefabs_.end()) return cached->second;
        // The name becomes part of a file path, so dots, backslashes and a leading slash are
        // refused. "props/lamp" passes and maps to prefabs/props/lamp.json. The empty test is
        // needed because the character loop accepts an empty name.
        bool ok = !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
        for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/');
        if (!ok) Fail(Describe(chain), path, "\"prefab\": \"" + name + "\" is not a prefab name (letters, digits, _ - and / for sub-folders)");
        fs::path file = options_.scenesDir / "prefabs" / (name + ".json");
        std::string shown = "prefabs/" + name + ".json";
        std::ifstream in(file);
        if (!in) Fail(Describe(chain), path, "no prefab \"" + name + "\" (" + shown + " does not exist)");
        Json doc;
        try {
            doc = Json::parse(in);
        } catch (const std::exception& e) {
            Fail(Describe(chain), path, shown + ": " + e.what());
        }
        if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
            Fail(Describe(chain), path, shown + ": a prefab needs an \"object\"");
        // "about" is accepted but not kept.
        for (auto& [key, _] : doc.items())
            if (key != "params" && key != "object" && key != "about")
                Fail(Describe(chain), path, shown + ": unknown prefab key \"" + key + "\"");
        Prefab p;
        if (doc.contains("params")) {
            if (!doc["params"].is_object()) Fail(Describe(chain), path, shown + ": \"params\" must be an object");
            p.params = doc["params"];
        }
        p.object = doc["object"];
        return prefabs_.emplace(name, std::move(p)).first->second;
    }

    // Strings go in without JSON quotes; other values use their JSON text, so 3 becomes "3" and
    // true becomes "true".
    std::string ParamText(const Json& v) const { return v.is_string() ? v.get<std::string>() : v.dump(); }

    // "$name" becomes the parameter's value, "${name}" inside a longer string its text.
    void Substitute(Json& v, const Json& params, const Chain& chain, const std::string& path) const {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // A string that is exactly one marker takes the value with its JSON type: with n = 3,
            // "$n" becomes the number 3 but "${n}" becomes the text "3". Something like "$5" is
            // not an identifier and stays as written.
            if (s.size() > 1 && s[0] == '$' && IsIdentifier(s.substr(1))) {
                if (!params.contains(s.substr(1)))
                    Fail(Describe(chain), path, "\"" + s + "\": the prefab declares no parameter \"" + s.substr(1) + "\"");
                v = params[s.substr(1)];
                return;
            }
            if (s.find("${") == std::string::npos) return;
            std::string out;
            size_t i = 0;
            // With n = 3, "Lamp_${n}" has open = 5 and close = 8, so the name is one character,
            // "Lamp_3" is collected and i moves to 9, the end. Inserted text is not scanned again,
            // so a marker inside a parameter value stays literal.
            while (i < s.size()) {
                size_t open = s.find("${", i);
                if (open == std::string::npos) {
                    out += s.substr(i);
                    break;
                }
                size_t close = s.find('}', open);
                if (close == std::string::npos) Fail(Describe(chain), path, "\"" + s + "\": \"${\" without \"}\"");
                std::string name = s.substr(open + 2, close - open - 2);
                if (!params.contains(name)) Fail(Describe(chain), path, "\"" + s + "\": the prefab declares no parameter \"" + name + "\"");
                out += s.substr(i, open - i) + ParamText(params[name]);
                i = close + 1;
            }
            v = out;
        } else if (v.is_array() || v.is_object()) {
            // Visits values only; markers in object keys are not replaced. The "params" of a
            // nested instance are values too, which is how an outer parameter is passed inward.
            for (auto& item : v) Substitute(item, params, chain, path);
        }
    }

    // Expands one instance: load the prefab, merge parameters, substitute, expand the body, then
    // apply the instance's own keys on top. The order of those later steps decides what each can
    // reach.
    Node Instance(const Json& j, const std::string& parentPath, const Chain& chain) {
        std::string where = Join(parentPath, j.value("name", std::string("?")));
        if (!j["prefab"].is_string()) Fail(Describe(chain), where, "\"prefab\" must be a prefab name");
        std::string name = j["prefab"].get<std::string>();
        for (auto& [key, _] : j.items())
            if (!kInstanceKeys.count(key)) Fail(Describe(chain), where, "unknown key \"" + key + "\" in an instance of \"" + name + "\"");
        if (j.contains("name") && !j["name"].is_string()) Fail(Describe(chain), where, "\"name\" must be a string");
        const Prefab& prefab = Load(name, chain, where);
        // The instance's name wins, then the name in the prefab body, then the prefab's own name.
        std::string rootName = j.contains("name") ? j["name"].get<std::string>() : prefab.object.value("name", name);
        std::string path = Join(parentPath, rootName);
        // Without this check a prefab that contains itself would recurse without end. If a
        // contains b and b contains a, the message ends in: a -> b -> a.
        for (auto& frame : chain) {
            if (frame.prefab != name) continue;
            std::string loop;
            for (auto& f : chain) loop += f.prefab + " -> ";
            Fail(Describe(chain), path, "prefab \"" + name + "\" instantiates itself: " + loop + name);
        }

        Json params = prefab.params;
        if (j.contains("params")) {
            if (!j["params"].is_object()) Fail(Describe(chain), path, "\"params\" must be an object");
            for (auto& [key, value] : j["params"].items()) {
                // Only declared parameters can be passed, so a misspelt one is an error listing
                // the known names. Those not passed keep their defaults.
                if (!params.contains(key)) {
                    std::string known;
                    for (auto& [k, _] : params.items()) known += (known.empty() ? "" : ", ") + k;
                    Fail(Describe(chain), path, "params." + key + ": prefab \"" + name + "\" has no parameter \"" + key +
                                                    "\" (it has: " + (known.empty() ? "none" : known) + ")");
                }
                params[key] = value;
            }
        }
        // Errors inside the prefab body need this instance in their origin, while the caller's
        // chain must stay unchanged for objects written at the instance.
        Chain inner = chain;
        inner.push_back({name, path});
        Json tree = prefab.object;
        Substitute(tree, params, inner, path);
        // Keeps the path Expand computes equal to the one used in messages here. The body may
        // itself be an instance of another prefab, in which case Expand comes back to this method
        // with this name.
        tree["name"] = rootName;
        Node root = Expand(tree, parentPath, inner);

        for (auto& key : {"tag", "active", "layer", "position", "scale"})
            if (j.contains(key)) root.object[key] = j[key];
        // The two rotation forms exclude each other, so an override in one form removes the
        // prefab's value in the other. If an instance gives both, "rotation" is handled last and
        // wins.
        if (j.contains("euler")) {
            root.object.erase("rotation");
            root.object["euler"] = j["euler"];
        }
        if (j.contains("rotation")) {
            root.object.erase("euler");
            root.object["rotation"] = j["rotation"];
        }
        // Appended after the prefab's components, not merged with them. A second component of the
        // same type is a separate one, which "set" reaches as Type[1].
        if (j.contains("components")) {
            CheckComponents(j["components"], Describe(inner), path);
            if (!root.object.contains("components")) root.object["components"] = Json::array();
            for (auto& c : j["components"]) root.object["components"].push_back(c);
        }
        Reorder(root.object);
        if (j.contains("children")) {
            if (!j["children"].is_array()) Fail(Describe(inner), path, "\"children\" must be a list");
            // Uses the outer chain, since these objects were written by the instance's author and
            // not by the prefab. It also lets an instance hold another instance of the same prefab
            // without counting as a loop.
            for (auto& child : j["children"]) root.children.push_back(Expand(child, path, chain));
        }
        // Runs after "children", so a path here can also name an object added there or by an
        // earlier entry.
        if (j.contains("add")) {
            if (!j["add"].is_object()) Fail(Describe(inner), path, "\"add\" must be an object of PATH: [objects]");
            for (auto& [rel, objects] : j["add"].items()) {
                std::string targetPath;
                Node& target = Descend(root, rel, path, Describe(inner), "add \"" + rel + "\": ", &targetPath);
                if (!objects.is_array()) Fail(Describe(inner), path, "add \"" + rel + "\": must be a list of objects");
                for (auto& child : objects) target.children.push_back(Expand(child, targetPath, chain));
            }
        }
        // Last, so overrides can reach the prefab's objects as well as those from "children" and
        // "add".
        if (j.contains("set")) {
            if (!j["set"].is_object()) Fail(Describe(inner), path, "\"set\" must be an object");
            for (auto& [key, value] : j["set"].items()) Set(root, key, value, Describe(inner), path);
        }
        return root;
    }

    // The object at PATH below an instance root ("." or "" is the root itself).
    Node& Descend(Node& root, std::string rel, const std::string& path, const std::string& origin, const std::string& what,
                  std::string* targetPath) const {
        // Points into the tree's child vectors, so the result is good only until a vector holding
        // the target, or one of its parents, grows.
        Node* target = &root;
        *targetPath = path;
        if (rel.rfind("./", 0) == 0) rel = rel.substr(2);
        if (rel.empty() || rel == ".") return root;
        for (auto& part : Split(rel)) {
            Node* next = nullptr;
            // The first child with a matching name is taken when siblings share one.
            for (auto& child : target->children)
                if (child.Name() == part) {
                    next = &child;
                    break;
                }
            if (!next) Fail(origin, path, what + "the instance has no object \"" + rel + "\"");
            target = next;
            *targetPath += "/" + part;
        }
        return *target;
    }

    // One override "PATH:Type.field" or "PATH:active" (and the other object keys).
    void Set(Node& root, const std::string& key, const Json& value, const std::string& origin, const std::string& path) const {
        std::string what = "set \"" + key + "\": ";
        size_t colon = key.find(':');
        if (colon == std::string::npos)
            Fail(origin, path, what + "write PATH:Type.field or PATH:active (\".\" is the instance root)");
        // "Door:Light[1].range" splits into the path "Door" and the field "Light[1].range", and
        // further down into type "Light", index 1 and name "range".
        std::string rel = key.substr(0, colon), field = key.substr(colon + 1);
        std::string targetPath;
        Node* target = &Descend(root, rel, path, origin, what, &targetPath);
        if (kTransformKeys.count(field)) {
            if (field == "euler") target->object.erase("rotation");
            if (field == "rotation") target->object.erase("euler");
            // Changing "name" here renames the node at once, so later entries must use the new
            // name in their paths.
            target->object[field] = value;
            Reorder(target->object);
            return;
        }
        size_t dot = field.find('.');
        if (dot == std::string::npos) Fail(origin, path, what + "\"" + field + "\" is neither an object key nor Type.field");
        std::string type = field.substr(0, dot), name = field.substr(dot + 1);
        // Counts from zero among components of the same type; without brackets the first one is
        // meant.
        int index = 0;
        if (size_t bracket = type.find('['); bracket != std::string::npos) {
            index = std::atoi(type.c_str() + bracket + 1);
            type = type.substr(0, bracket);
        }
        const ComponentTypeInfo* info = ComponentRegistry::Instance().Find(type);
        if (!info) Fail(origin, path, what + "unknown component type \"" + type + "\"");
        if (name != "enabled" && !info->FindField(name)) Fail(origin, path, what + type + " has no field \"" + name + "\"");
        if (target->object.contains("components")) {
            int seen = 0;
            for (auto& c : target->object["components"]) {
                // The counter advances only on a matching type, because || stops at the first true
                // test. For Light, Mesh, Light and index 1, the first Light makes seen 1, Mesh is
                // passed over, and the second Light is changed.
                if (c["type"] != type || seen++ != index) continue;
                c[name] = value;
                return;
            }
        }
        Fail(origin, path, what + "object \"" + targetPath + "\" has no " + type + (index ? " number " + std::to_string(index) : ""));
    }

    // Walks nested lists and objects, and rewrites in place the strings that start with "./" or
    // "../".
    void ResolveReferences(Json& v, const std::string& objectPath, const std::string& origin, const std::string& field) const {
        if (v.is_array() || v.is_object()) {
            for (auto& item : v) ResolveReferences(item, objectPath, origin, field);
            return;
        }
        if (!v.is_string() || !IsRelative(v.get<std::string>())) return;
        std::string rel = v.get<std::string>();
        // Resolution starts at the object itself, so ".." is its parent. From "World/House/Door",
        // "../Lamp" gives "World/House/Lamp" and "./Knob" gives "World/House/Door/Knob".
        std::vector<std::string> parts = Split(objectPath);
        for (auto& part : Split(rel)) {
            if (part == "." || part.empty()) continue;
            if (part == "..") {
                if (parts.empty()) Fail(origin, objectPath, field + ": \"" + rel + "\" reaches above the scene's root");
                parts.pop_back();
            } else {
                parts.push_back(part);
            }
        }
        // Reached when the steps up end exactly at the scene root, as with "../" on a root object.
        if (parts.empty()) Fail(origin, objectPath, field + ": \"" + rel + "\" names no object");
        std::string absolute = parts[0];
        for (size_t i = 1; i < parts.size(); ++i) absolute += "/" + parts[i];
        auto it = paths_.find(absolute);
        if (it == paths_.end()) Fail(origin, objectPath, field + ": \"" + rel + "\" names \"" + absolute + "\", which is not in the scene");
        if (it->second.count > 1) Fail(origin, objectPath, field + ": \"" + rel + "\" names \"" + absolute + "\", which " + std::to_string(it->second.count) + " objects share");
        v = absolute;
    }

    std::string source_;
    // A reference, so the caller's options must outlive the expander.
    const KitOptions& options_;
    std::map<std::string, Prefab> prefabs_;
    // Filled by Index; read by Finish when resolving references and by OriginOf after loader
    // errors.
    std::map<std::string, PathEntry> paths_;
};

// The pointer goes into the vector, so it is valid only until that vector changes size.
Node* FindChild(std::vector<Node>& nodes, const std::string& name) {
    for (auto& n : nodes)
        if (n.Name() == name) return &n;
    return nullptr;
}

Node Named(const std::string& name) {
    Node n;
    n.object["name"] = name;
    return n;
}

// The loader's own check of the finished scene, its errors traced back to the prefab.
void LoadBack(const Json& scene, const std::string& source, const KitOptions& options, const Expander& expander) {
    AssetLibrary shared;
    fs::path assetsFile = options.scenesDir / "assets.json";
    // The shared asset list is optional: a file that does not open leaves the library empty, but
    // one that fails to parse stops the expansion.
    if (std::ifstream in(assetsFile); in) {
        try {
            shared.AddAll(nlohmann::json::parse(in), assetsFile.string());
        } catch (const std::exception& e) {
            throw KitError(assetsFile.string() + ": " + e.what());
        }
    }
    try {
        // Going through text converts the kit's Json into the type the loader takes. The loaded
        // scene is discarded; only its errors matter.
        SceneLoader::LoadJson(nlohmann::json::parse(scene.dump()), source, shared);
    } catch (const std::exception& e) {
        std::string msg = e.what();
        const std::string marker = ": object \"";
        if (size_t at = msg.find(marker); at != std::string::npos) {
            // The object path lies between the marker and the next quote, and the origin goes in
            // right after that quote. Messages without the marker, or about a path with no
            // recorded origin, pass through unchanged.
            size_t end = msg.find('"', at + marker.size());
            std::string origin = expander.OriginOf(msg.substr(at + marker.size(), end - at - marker.size()));
            if (!origin.empty() && end != std::string::npos) msg.insert(end + 1, " (" + origin + ")");
        }
        throw KitError(msg);
    }
}

}  // namespace

Json ExpandSource(const Json& source, const std::string& sourceName, const KitOptions& options) {
    auto fail = [&](const std::string& what) { throw KitError(sourceName + ": " + what); };
    if (!source.is_object()) fail("a source must be a JSON object");
    for (auto& [key, _] : source.items())
        if (key != "name" && key != "output" && key != "assets" && key != "plan" && key != "objects" && key != "about")
            fail("unknown source key \"" + key + "\"");
    if (!source.contains("name") || !source["name"].is_string()) fail("a source needs a \"name\"");
    if (source.contains("objects") && !source["objects"].is_array()) fail("\"objects\" must be a list");

    Expander expander(sourceName, options);
    std::vector<Node> roots;
    if (source.contains("objects"))
        for (auto& o : source["objects"]) roots.push_back(expander.Expand(o, "", {}));
    // Comes after the listed objects are expanded, so an existing World or World/Structure is
    // reused and the plan's nodes go in ahead of its children. Missing ones are created at the
    // front.
    if (source.contains("plan")) {
        std::vector<Node> shell = BuildPlan(source["plan"], sourceName);
        Node* world = FindChild(roots, "World");
        // The pointer is taken from the iterator insert returns, because inserting invalidates
        // earlier pointers into roots. Nothing is added to roots after this.
        if (!world) world = &*roots.insert(roots.begin(), Named("World"));
        Node* structure = FindChild(world->children, "Structure");
        if (!structure) structure = &*world->children.insert(world->children.begin(), Named("Structure"));
        structure->children.insert(structure->children.begin(), shell.begin(), shell.end());
    }
    // All roots are indexed before the first is finished, since a reference may lead into a later
    // root.
    for (auto& root : roots) expander.Index(root, "");

    Json scene = Json::object();
    scene["name"] = source["name"];
    if (source.contains("assets")) scene["assets"] = source["assets"];
    scene["objects"] = Json::array();
    for (auto& root : roots) scene["objects"].push_back(expander.Finish(root, ""));
    LoadBack(scene, sourceName, options, expander);
    return scene;
}

Json ExpandFile(const fs::path& sourceFile, const KitOptions& options, fs::path* output) {
    std::string name = sourceFile.string();
    std::ifstream in(sourceFile);
    if (!in) throw KitError(name + ": cannot open the source");
    Json source;
    try {
        source = Json::parse(in);
    } catch (const std::exception& e) {
        throw KitError(name + ": " + e.what());
    }
    Json scene = ExpandSource(source, name, options);
    // Only works out the destination path; writing the scene is left to the caller. A null output
    // skips this, including the path check.
    if (output) {
        // Without an "output" string the scene's name is used, so "Harbor" gives "Harbor.json".
        std::string out = source.contains("output") && source["output"].is_string() ? source["output"].get<std::string>()
                                                                                    : source["name"].get<std::string>() + ".json";
        fs::path rel(out);
        if (rel.is_absolute() || out.find("..") != std::string::npos || rel.extension() != ".json" ||
            out.rfind("src/", 0) == 0 || out.rfind("prefabs/", 0) == 0)
            throw KitError(name + ": \"output\": \"" + out + "\" must be a .json path inside scenes/, outside src/ and prefabs/");
        *output = options.scenesDir / rel;
    }
    return scene;
}

}  // namespace dh::kit
