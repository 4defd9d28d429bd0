#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/core/CharConv.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/LoadContext.h"

namespace dh {

using Json = nlohmann::json;

// The name a component type is registered under; defined with the registry.
std::string RegisteredTypeName(const std::type_info& type);

// How one kind of field is read from a scene file, printed by the console and named in listings.
// Every specialisation offers Kind, FromJson, ToString and Bind (which tells a handle the name of
// the field it sits in, so that an unset handle can say which field the scene left empty).
template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static std::string Kind() { return "bool"; }
    static void FromJson(bool& v, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const bool& v) { return v ? "true" : "false"; }
    static void Bind(bool&, const std::string&) {}
};

template <>
struct FieldTraits<int> {
    static std::string Kind() { return "int"; }
    static void FromJson(int& v, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const int& v) { return std::to_string(v); }
    static void Bind(int&, const std::string&) {}
};

template <>
struct FieldTraits<float> {
    static std::string Kind() { return "float"; }
    static void FromJson(float& v, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const float& v) { return FloatToString(v); }
    static void Bind(float&, const std::string&) {}
};

template <>
struct FieldTraits<std::string> {
    static std::string Kind() { return "string"; }
    static void FromJson(std::string& v, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const std::string& v) { return v; }
    static void Bind(std::string&, const std::string&) {}
};

// Fixed-size float tuples: vectors, rotations and colours are JSON arrays of numbers.
inline std::string FloatsToString(std::initializer_list<float> values) {
    std::string s = "(";
    bool first = true;
    for (float v : values) {
        if (!first) s += ", ";
        s += FloatToString(v);
        first = false;
    }
    return s + ")";
}

template <>
struct FieldTraits<Vector2> {
    static std::string Kind() { return "Vector2"; }
    static void FromJson(Vector2& v, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const Vector2& v) { return FloatsToString({v.x, v.y}); }
    static void Bind(Vector2&, const std::string&) {}
};

template <>
struct FieldTraits<Vector3> {
    static std::string Kind() { return "Vector3"; }
    static void FromJson(Vector3& v, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const Vector3& v) { return FloatsToString({v.x, v.y, v.z}); }
    static void Bind(Vector3&, const std::string&) {}
};

// A rotation is [x, y, z, w] or {"euler": [x, y, z]} in degrees.
template <>
struct FieldTraits<Quaternion> {
    static std::string Kind() { return "Quaternion"; }
    static void FromJson(Quaternion& q, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const Quaternion& q) { return FloatsToString({q.x, q.y, q.z, q.w}); }
    static void Bind(Quaternion&, const std::string&) {}
};

// A colour is [r, g, b] or [r, g, b, a].
template <>
struct FieldTraits<Color> {
    static std::string Kind() { return "Color"; }
    static void FromJson(Color& c, const Json& j, LoadContext&, const std::string&);
    static std::string ToString(const Color& c) { return FloatsToString({c.r, c.g, c.b, c.a}); }
    static void Bind(Color&, const std::string&) {}
};

// What the templates below need of a JSON value, defined with the parser in FieldTraits.cpp, so
// that the many files that declare fields never include it.
bool IsNull(const Json& j);
// The object a reference field names by its path.
GameObject& ReferencedObject(const Json& j, LoadContext& ctx);
// The asset of that kind a field names; throws when there is none.
std::shared_ptr<Asset> ReferencedAsset(const Json& j, LoadContext& ctx, const char* kind);
// The length of a list, throwing when the value is not one, and its items.
std::size_t ListLength(const Json& j);
const Json& ListEntry(const Json& j, std::size_t index);

// A reference to an object: its path, or null for none.
template <>
struct FieldTraits<Ref<GameObject>> {
    static std::string Kind() { return "GameObject"; }
    static void FromJson(Ref<GameObject>& r, const Json& j, LoadContext& ctx, const std::string& field);
    static std::string ToString(const Ref<GameObject>& r) {
        GameObject* o = r.TryGet();
        return o ? o->Path() : "null";
    }
    static void Bind(Ref<GameObject>& r, const std::string& name) { r.SetFieldName(name); }
};

// A reference to a component: the path of the object that carries it.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string Kind() { return RegisteredTypeName(typeid(T)); }
    static void FromJson(Ref<T>& r, const Json& j, LoadContext& ctx, const std::string& field) {
        if (IsNull(j)) {
            r = Ref<T>();
        } else {
            GameObject& o = ReferencedObject(j, ctx);
            T* c = o.GetComponent<T>();
            if (!c) throw FieldError("object \"" + o.Path() + "\" has no " + Kind());
            r = Ref<T>(c);
        }
        r.SetFieldName(field);
    }
    static std::string ToString(const Ref<T>& r) {
        T* c = r.TryGet();
        return c ? c->gameObject->Path() : "null";
    }
    static void Bind(Ref<T>& r, const std::string& name) { r.SetFieldName(name); }
};

// A named asset (clip, material, sprite) from the asset library, or null for none.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string Kind() { return T::kKind; }
    static void FromJson(std::shared_ptr<T>& a, const Json& j, LoadContext& ctx, const std::string&) {
        if (IsNull(j)) {
            a.reset();
            return;
        }
        auto found = std::dynamic_pointer_cast<T>(ReferencedAsset(j, ctx, T::kKind));
        if (!found) throw FieldError(std::string("the asset is not a ") + T::kKind);
        a = std::move(found);
    }
    static std::string ToString(const std::shared_ptr<T>& a) { return a ? a->name : "null"; }
    static void Bind(std::shared_ptr<T>&, const std::string&) {}
};

// Lists: JSON arrays; a handle in a list is named "field[i]".
template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string Kind() { return "list<" + FieldTraits<T>::Kind() + ">"; }
    static void FromJson(std::vector<T>& v, const Json& j, LoadContext& ctx, const std::string& field) {
        v.assign(ListLength(j), T{});
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::string item = field + "[" + std::to_string(i) + "]";
            FieldTraits<T>::Bind(v[i], item);
            try {
                FieldTraits<T>::FromJson(v[i], ListEntry(j, i), ctx, item);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static std::string ToString(const std::vector<T>& v) {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + FieldTraits<T>::ToString(v[i]);
        return s + "]";
    }
    static void Bind(std::vector<T>& v, const std::string& name) {
        for (std::size_t i = 0; i < v.size(); ++i) FieldTraits<T>::Bind(v[i], name + "[" + std::to_string(i) + "]");
    }
};

}  // namespace dh
