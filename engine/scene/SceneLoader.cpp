/*
 * Builds a scene from JSON in two passes. MakeObject creates an object, sets its own keys, adds
 * its components and goes on to its children, noting each component's JSON in a shared list. Once
 * the whole tree stands, FillFields works through that list, with the Builder itself serving as
 * the context that looks up objects and assets. Problems found along the way are rethrown as
 * SceneLoadError with the source and, where known, the object path, and the unfinished scene is
 * freed with the Builder.
 */
#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

using Json = nlohmann::json;

// A key missing from this set is refused by MakeObject, so a new object key must be added here as
// well as read there.
const std::set<std::string> kObjectKeys = {"name", "tag", "active", "layer", "position", "rotation",
                                           "euler", "scale", "components", "children"};

// Holds the state of one build. Build moves the finished scene out, after which FindObject has no
// scene to search.
class Builder : public LoadContext {
public:
    Builder(const std::string& source, const AssetLibrary& shared) : source_(source), shared_(shared) {}

    std::unique_ptr<Scene> Build(const Json& doc, int buildIndex) {
        if (!doc.is_object()) Fail("", "the scene must be a JSON object");
        scene_ = std::make_unique<Scene>();
        scene_->file = source_;
        scene_->buildIndex = buildIndex;
        scene_->name = doc.value("name", std::string());
        if (!doc.contains("name") || !doc["name"].is_string()) Fail("", "the scene needs a \"name\"");
        for (auto& [key, _] : doc.items())
            if (key != "name" && key != "objects" && key != "assets") Fail("", "unknown scene key \"" + key + "\"");
        if (doc.contains("assets")) {
            try {
                // The scene's own assets are loaded before any field is filled, so that FindAsset
                // can offer them.
                local_.AddAll(doc["assets"], source_);
            } catch (const std::exception& e) {
                throw SceneLoadError(e.what());
            }
        }
        // The reference keeps the conditional's temporary alive until Build returns. The pending
        // fields point into this list, so they must be filled before then.
        const Json& objects = doc.contains("objects") ? doc["objects"] : Json::array();
        if (!objects.is_array()) Fail("", "\"objects\" must be a list");
        for (auto& o : objects) MakeObject(o, nullptr);
        // Runs after the last object is made; filling earlier would miss references to objects
        // further down the document.
        for (auto& pending : fields_) FillFields(pending);
        return std::move(scene_);
    }

    GameObject* FindObject(std::string_view path) override { return scene_->Find(path); }
    std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override {
        // An asset of the scene hides a shared one of the same kind and name.
        if (auto a = local_.Find(kind, name)) return a;
        return shared_.Find(kind, name);
    }

private:
    struct PendingFields {
        // Both pointers are borrowed: the component belongs to its object and the JSON to the list
        // held by Build.
        Component* component;
        const Json* json;
        std::string objectPath;
    };

    [[noreturn]] void Fail(const std::string& objectPath, const std::string& what) const {
        // The result reads like: menu.json: object "Canvas/Title": unknown object key "colour".
        std::string msg = source_;
        if (!objectPath.empty()) msg += ": object \"" + objectPath + "\"";
        throw SceneLoadError(msg + ": " + what);
    }

    void MakeObject(const Json& j, GameObject* parent) {
        std::string where = parent ? parent->Path() + "/?" : "?";
        if (!j.is_object()) Fail(where, "an object must be a JSON object");
        if (!j.contains("name") || !j["name"].is_string()) Fail(where, "an object needs a \"name\" string");
        GameObject& o = scene_->CreateObject(j["name"].get<std::string>(), parent);
        std::string path = o.Path();
        for (auto& [key, _] : j.items())
            if (!kObjectKeys.count(key)) Fail(path, "unknown object key \"" + key + "\"");
        // Each key is read under its own name, so that an error says which key was wrong.
        auto read = [&](const char* key, auto&& fill) {
            // An absent key leaves the object's default in place.
            if (!j.contains(key)) return;
            try {
                fill(j[key]);
            } catch (const std::exception& e) {
                Fail(path, std::string(key) + ": " + e.what());
            }
        };
        // Both keys write localRotation, so with both given the later read would silently win.
        if (j.contains("rotation") && j.contains("euler")) Fail(path, "give \"rotation\" or \"euler\", not both");
        read("tag", [&](const Json& v) { FieldTraits<std::string>::FromJson(o.tag, v, *this, "tag"); });
        read("layer", [&](const Json& v) { FieldTraits<int>::FromJson(o.layer, v, *this, "layer"); });
        read("active", [&](const Json& v) {
            bool active = true;
            // Read into a local first, because the state is changed through SetActive and not by
            // writing a member.
            FieldTraits<bool>::FromJson(active, v, *this, "active");
            o.SetActive(active);
        });
        read("position", [&](const Json& v) { FieldTraits<Vector3>::FromJson(o.transform.localPosition, v, *this, "position"); });
        read("rotation", [&](const Json& v) { FieldTraits<Quaternion>::FromJson(o.transform.localRotation, v, *this, "rotation"); });
        read("euler", [&](const Json& v) {
            Vector3 e;
            FieldTraits<Vector3>::FromJson(e, v, *this, "euler");
            o.transform.localRotation = Quaternion::Euler(e);
        });
        read("scale", [&](const Json& v) { FieldTraits<Vector3>::FromJson(o.transform.localScale, v, *this, "scale"); });
        if (j.contains("components")) {
            if (!j["components"].is_array()) Fail(path, "\"components\" must be a list");
            for (auto& c : j["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    Fail(path, "a component needs a \"type\" string");
                std::string type = c["type"].get<std::string>();
                auto component = ComponentRegistry::Instance().Create(type);
                if (!component) Fail(path, "unknown component type \"" + type + "\"");
                Component& added = o.AddComponent(std::move(component));
                // Only noted here, with the path kept for error messages; the "type" and field
                // keys are looked at again in FillFields.
                fields_.push_back({&added, &c, path});
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) Fail(path, "\"children\" must be a list");
            // The parent is complete but for its component fields when its children are made, and
            // an error in a child names the full path down to it.
            for (auto& child : j["children"]) MakeObject(child, &o);
        }
    }

    void FillFields(const PendingFields& p) {
        const ComponentTypeInfo& type = *p.component->Type();
        for (auto& [key, value] : p.json->items()) {
            if (key == "type") continue;
            // Handled apart from the field table because it is a member of the component base, and
            // it takes a strict true or false.
            if (key == "enabled") {
                if (!value.is_boolean()) Fail(p.objectPath, type.name + ".enabled: expected true or false");
                p.component->enabled = value.get<bool>();
                continue;
            }
            const FieldInfo* field = type.FindField(key);
            if (!field) Fail(p.objectPath, type.name + " has no field \"" + key + "\"");
            try {
                field->fromJson(*p.component, value, *this);
            } catch (const std::exception& e) {
                // Adds the type and key to the converter's message, giving for example
                // "Light.lightType: expected ...".
                Fail(p.objectPath, type.name + "." + key + ": " + e.what());
            }
        }
    }

    std::string source_;
    // Kept by reference, so the shared library must outlive the build.
    const AssetLibrary& shared_;
    AssetLibrary local_;
    std::unique_ptr<Scene> scene_;
    std::vector<PendingFields> fields_;
};

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& path, const AssetLibrary& assets, int buildIndex) {
    std::ifstream in(path);
    if (!in) throw SceneLoadError(path + ": cannot open the scene file");
    Json doc;
    try {
        // A syntax error arrives as a JSON exception and is rethrown with the path, so callers see
        // one error type.
        doc = Json::parse(in);
    } catch (const Json::exception& e) {
        throw SceneLoadError(path + ": " + e.what());
    }
    return LoadJson(doc, path, assets, buildIndex);
}

std::unique_ptr<Scene> SceneLoader::LoadJson(const Json& document, const std::string& source,
                                             const AssetLibrary& assets, int buildIndex) {
    // A fresh Builder for each call keeps one scene's assets and pending fields out of the next.
    return Builder(source, assets).Build(document, buildIndex);
}

}  // namespace dh
