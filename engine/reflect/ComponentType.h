#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTraits.h"

namespace dh {

// A public field of a component type: how the loader fills it, how the console prints it.
struct FieldInfo {
    std::string name;
    std::function<std::string()> kind;
    std::function<void(Component&, const Json&, LoadContext&)> fromJson;
    std::function<std::string(const Component&)> toString;
    std::function<void(Component&)> bind;  // names the field's handles after the field
};

enum class ArgKind { None, String, Float, Int };
std::string_view ArgKindName(ArgKind kind);

// A public operation: buttons, the console and tests invoke it by name, with its one argument
// given as text and converted to the operation's argument type.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const std::string&)> invoke;
    // Throws FieldError when the text does not fit the argument type.
    void CheckArgument(const std::string& text) const;
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
};

// The one table from type name to factory, fields and operations.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    void Add(ComponentTypeInfo info);
    const ComponentTypeInfo* Find(std::string_view name) const;
    const ComponentTypeInfo* Find(std::type_index type) const;
    // Every type, sorted by name.
    std::vector<const ComponentTypeInfo*> All() const;
    // Creates a component of the named type, or nullptr for an unknown name.
    std::unique_ptr<Component> Create(std::string_view name) const;
    // Stamps a component made in code with its registered type, when it has one.
    static void Stamp(Component& component);

private:
    std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
};

// Names a component base type that is not registered itself (a field of type Ref<Collider> takes
// any collider) for the messages and listings that speak of it:
//   const ComponentKindName colliderKind{typeid(Collider), "collider"};
struct ComponentKindName {
    ComponentKindName(const std::type_info& type, std::string name);
};

template <class T, class M>
FieldInfo Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = [] { return FieldTraits<M>::Kind(); };
    f.fromJson = [member, name](Component& c, const Json& j, LoadContext& ctx) {
        FieldTraits<M>::FromJson(static_cast<T&>(c).*member, j, ctx, name);
    };
    f.toString = [member](const Component& c) { return FieldTraits<M>::ToString(static_cast<const T&>(c).*member); };
    f.bind = [member, name](Component& c) { FieldTraits<M>::Bind(static_cast<T&>(c).*member, name); };
    return f;
}

float ParseFloatArgument(const std::string& text);
int ParseIntArgument(const std::string& text);

template <class T, class R>
OperationInfo Operation(std::string name, R (T::*fn)()) {
    return {std::move(name), ArgKind::None, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }};
}
template <class T, class R>
OperationInfo Operation(std::string name, R (T::*fn)(std::string)) {
    return {std::move(name), ArgKind::String, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }};
}
template <class T, class R>
OperationInfo Operation(std::string name, R (T::*fn)(const std::string&)) {
    return {std::move(name), ArgKind::String, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }};
}
template <class T, class R>
OperationInfo Operation(std::string name, R (T::*fn)(float)) {
    return {std::move(name), ArgKind::Float,
            [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(ParseFloatArgument(a)); }};
}
template <class T, class R>
OperationInfo Operation(std::string name, R (T::*fn)(int)) {
    return {std::move(name), ArgKind::Int,
            [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(ParseIntArgument(a)); }};
}

// Registers T under its game name when the program starts:
//   const ComponentType<DoorScr> doorType{"DoorScr", {Field("open", &DoorScr::open)}, {Operation(...)}};
template <class T>
class ComponentType {
public:
    ComponentType(std::string name, std::vector<FieldInfo> fields = {}, std::vector<OperationInfo> operations = {}) {
        ComponentTypeInfo info;
        info.name = std::move(name);
        info.type = typeid(T);
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.fields = std::move(fields);
        info.operations = std::move(operations);
        ComponentRegistry::Instance().Add(std::move(info));
    }
};

}  // namespace dh
