/*
 * Keeps the program-wide table of component types and answers lookups by name or by C++ type.
 * Registration objects fill it through Add; afterwards Create builds a component by name, while
 * Stamp does the same finishing work for one made directly in code: it records the type and names
 * the field handles. Text arguments for operations are parsed here too, and a smaller second table
 * names base types that have no entry of their own.
 */
#include "engine/reflect/ComponentType.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/CharConv.h"

namespace dh {

std::string_view ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::String: return "string";
        case ArgKind::Float: return "float";
        case ArgKind::Int: return "int";
    }
    return "none";
}

// The parse must consume the whole text: for "1.5x" it stops at the x, short of the end, and the
// argument is refused.
float ParseFloatArgument(const std::string& text) {
    float v = 0;
    auto r = FromChars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw FieldError("expected a number as argument, got \"" + text + "\"");
    return v;
}

int ParseIntArgument(const std::string& text) {
    int v = 0;
    auto r = FromChars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw FieldError("expected a whole number as argument, got \"" + text + "\"");
    return v;
}

// Parses only for the exception and drops the result. The wrappers made by Operation use the same
// parsers, so text accepted here also converts on invoke. String and None accept whatever they are
// given.
void OperationInfo::CheckArgument(const std::string& text) const {
    if (arg == ArgKind::Float) ParseFloatArgument(text);
    if (arg == ArgKind::Int) ParseIntArgument(text);
}

const FieldInfo* ComponentTypeInfo::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    // Every component can be switched on and off, so `enabled` is a field of every type.
    static const FieldInfo enabledField = Field("enabled", &Component::enabled);
    // Reached only when the type declares no field of that name itself. This entry is not in
    // `fields`, so loops over that list do not meet it.
    if (fieldName == "enabled") return &enabledField;
    return nullptr;
}

const OperationInfo* ComponentTypeInfo::FindOperation(std::string_view operationName) const {
    for (auto& o : operations)
        if (o.name == operationName) return &o;
    return nullptr;
}

// Built on first use, so registration objects in different source files can call it during
// start-up in whatever order they are initialised.
ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentTypeInfo info) {
    if (Find(info.name)) throw std::logic_error("component type registered twice: " + info.name);
    // Each entry has its own allocation, so its address survives growth of the vector; components
    // keep that address in type_.
    types_.push_back(std::make_unique<ComponentTypeInfo>(std::move(info)));
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

// Matches the exact type: a class derived from a registered one is not found through its base.
const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<const ComponentTypeInfo*> ComponentRegistry::All() const {
    std::vector<const ComponentTypeInfo*> all;
    for (auto& t : types_) all.push_back(t.get());
    // Registration order depends on start-up order across source files, so sorting is what makes
    // listings stable.
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return all;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const ComponentTypeInfo* info = Find(name);
    if (!info) return nullptr;
    auto c = info->create();
    c->type_ = info;
    // Names the handles before any loading, so one the scene never mentions can still say which
    // field it is.
    for (auto& f : info->fields) f.bind(*c);
    return c;
}

void ComponentRegistry::Stamp(Component& component) {
    // A component from Create already has its type and names. One whose type is not registered is
    // left unstamped, without an error.
    if (component.type_) return;
    if (const ComponentTypeInfo* info = Instance().Find(typeid(component))) {
        component.type_ = info;
        for (auto& f : info->fields) f.bind(component);
    }
}

namespace {
std::map<std::type_index, std::string>& KindNames() {
    static std::map<std::type_index, std::string> names;
    return names;
}
}  // namespace

// A second name for the same type replaces the first, whereas Add throws on a repeated name.
ComponentKindName::ComponentKindName(const std::type_info& type, std::string name) {
    KindNames()[std::type_index(type)] = std::move(name);
}

// Prefers the registered name, then the base-type name, then a generic word. The answer depends on
// what has registered so far; FieldInfo holds `kind` as a function, so the lookup waits until
// someone asks.
std::string RegisteredTypeName(const std::type_info& type) {
    if (const ComponentTypeInfo* info = ComponentRegistry::Instance().Find(std::type_index(type))) return info->name;
    auto named = KindNames().find(std::type_index(type));
    return named != KindNames().end() ? named->second : std::string("component");
}

}  // namespace dh
