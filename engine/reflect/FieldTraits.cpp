/*
 * Turns JSON values from a scene into field values. Each reader checks the shape first and throws
 * a FieldError, usually quoting the offending JSON, before it assigns, so a refused value leaves
 * the field as it was. Tuples go through one shared array reader, and references are resolved
 * through the LoadContext. The small free functions serve the templates in the header, which see
 * only a forward declaration of the JSON type.
 */
#include "engine/reflect/FieldTraits.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace dh {

namespace {

// Accepts from `minimum` to `n` numbers. Slots past the end of a shorter array are not touched, so
// the caller must preset them. A bad entry throws after earlier ones were written, which is why
// callers pass a local array and not the field.
void ReadFloats(const Json& j, float* out, std::size_t n, std::size_t minimum, const char* what) {
    if (!j.is_array() || j.size() < minimum || j.size() > n)
        throw FieldError(std::string("expected ") + what + ", got " + j.dump());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw FieldError(std::string("expected ") + what + ", got " + j.dump());
        out[i] = j[i].get<float>();
    }
}

}  // namespace

bool IsNull(const Json& j) { return j.is_null(); }

GameObject& ReferencedObject(const Json& j, LoadContext& ctx) {
    // Checked first because get on another type would throw the JSON library's own exception and
    // not a FieldError. Null is refused here too; callers that allow it test IsNull beforehand.
    if (!j.is_string()) throw FieldError("expected an object path, got " + j.dump());
    GameObject* o = ctx.FindObject(j.get<std::string>());
    if (!o) throw FieldError("no object at path \"" + j.get<std::string>() + "\"");
    return *o;
}

// `kind` selects what the context looks up and appears in the message. The result is still a plain
// Asset; the calling template casts it to the concrete type and checks that.
std::shared_ptr<Asset> ReferencedAsset(const Json& j, LoadContext& ctx, const char* kind) {
    if (!j.is_string()) throw FieldError("expected an asset name, got " + j.dump());
    auto found = ctx.FindAsset(kind, j.get<std::string>());
    if (!found) throw FieldError(std::string("no ") + kind + " asset named \"" + j.get<std::string>() + "\"");
    return found;
}

// An empty array gives 0, but null is not taken for an empty list and throws.
std::size_t ListLength(const Json& j) {
    if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
    return j.size();
}

// Returns a reference into `j`, so the list must outlive its use. An index past the end throws.
const Json& ListEntry(const Json& j, std::size_t index) { return j.at(index); }

void FieldTraits<bool>::FromJson(bool& v, const Json& j, LoadContext&, const std::string&) {
    // Strict: 0 and 1 are not taken for false and true.
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
    v = j.get<bool>();
}

void FieldTraits<int>::FromJson(int& v, const Json& j, LoadContext&, const std::string&) {
    // Goes by how the number is written: 3.0 is stored as floating point and refused, though its
    // value is whole.
    if (!j.is_number_integer()) throw FieldError("expected a whole number, got " + j.dump());
    auto n = j.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) throw FieldError("number out of range: " + j.dump());
    v = static_cast<int>(n);
}

void FieldTraits<float>::FromJson(float& v, const Json& j, LoadContext&, const std::string&) {
    // Whole numbers pass as well, so a scene may say 2 for 2.0.
    if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
    v = j.get<float>();
}

void FieldTraits<std::string>::FromJson(std::string& v, const Json& j, LoadContext&, const std::string&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + j.dump());
    v = j.get<std::string>();
}

void FieldTraits<Vector2>::FromJson(Vector2& v, const Json& j, LoadContext&, const std::string&) {
    float f[2];
    // Equal bounds demand exactly two entries; [1, 2, 3] is refused, not cut short.
    ReadFloats(j, f, 2, 2, "[x, y]");
    v = {f[0], f[1]};
}

void FieldTraits<Vector3>::FromJson(Vector3& v, const Json& j, LoadContext&, const std::string&) {
    float f[3];
    ReadFloats(j, f, 3, 3, "[x, y, z]");
    v = {f[0], f[1], f[2]};
}

// A rotation is [x, y, z, w] or {"euler": [x, y, z]} in degrees.
void FieldTraits<Quaternion>::FromJson(Quaternion& q, const Json& j, LoadContext&, const std::string&) {
    // An object with further keys beside "euler" fails this test and falls through to the array
    // reader, which refuses it with a message naming both accepted forms.
    if (j.is_object() && j.contains("euler") && j.size() == 1) {
        float f[3];
        ReadFloats(j["euler"], f, 3, 3, "euler [x, y, z]");
        q = Quaternion::Euler(f[0], f[1], f[2]);
        return;
    }
    float f[4];
    ReadFloats(j, f, 4, 4, "[x, y, z, w] or {\"euler\": [x, y, z]}");
    q = Quaternion(f[0], f[1], f[2], f[3]);
}

// A colour is [r, g, b] or [r, g, b, a].
void FieldTraits<Color>::FromJson(Color& c, const Json& j, LoadContext&, const std::string&) {
    // The preset 1 is the alpha of a three-number colour: [0.2, 0.4, 0.6] fills the first three
    // slots and comes out fully opaque.
    float f[4] = {0, 0, 0, 1};
    ReadFloats(j, f, 4, 3, "[r, g, b] or [r, g, b, a]");
    c = {f[0], f[1], f[2], f[3]};
}

void FieldTraits<Ref<GameObject>>::FromJson(Ref<GameObject>& r, const Json& j, LoadContext& ctx,
                                            const std::string& field) {
    r = IsNull(j) ? Ref<GameObject>() : Ref<GameObject>(&ReferencedObject(j, ctx));
    // Must follow the assignment, which has just put a new handle in place. It runs for null as
    // well, so an empty reference can still name its field.
    r.SetFieldName(field);
}

}  // namespace dh
