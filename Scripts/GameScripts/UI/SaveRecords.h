#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/save/Nrbf.h"

namespace dh {

// Written into every record of every save file; changing it makes all existing saves unreadable.
inline constexpr std::string_view kSaveLibraryName = "Darkhouse.Saves";

// The record classes. Their names and member names are written into each record, so renaming a
// class or a member changes the file format.
struct Difficulty {
    float damage = 0.0f;
    float regen = 0.0f;
    bool operator==(const Difficulty&) const = default;
};

struct Object {
    bool active = false;
    bool operator==(const Object&) const = default;
};

struct DoorState {
    bool opened = false;
    bool closed = false;
    bool operator==(const DoorState&) const = default;
};

struct Number {
    int32_t Num = 0;
    bool operator==(const Number&) const = default;
};

struct Position {
    float PosX = 0.0f;
    float PosY = 0.0f;
    float PosZ = 0.0f;
    bool operator==(const Position&) const = default;
};

struct Rotation {
    float RotX = 0.0f;
    float RotY = 0.0f;
    float RotZ = 0.0f;
    float RotW = 0.0f;
    bool operator==(const Rotation&) const = default;
};

struct FlashLight {
    int32_t battCount = 0;
    float battTime = 0.0f;
    bool flState = false;
    bool operator==(const FlashLight&) const = default;
};

struct NotesStates {
    bool activeNote1 = false;
    bool activeNote2 = false;
    bool activeNote3 = false;
    bool activeNote4 = false;
    bool activeNote5 = false;
    bool activeNote6 = false;
    bool operator==(const NotesStates&) const = default;
};

template <class R, class T>
struct RecordMember {
    using Type = T;
    std::string_view name;
    T R::*pointer;
};
template <class R, class T>
RecordMember(std::string_view, T R::*) -> RecordMember<R, T>;

// One traits entry per record class: its name and its members in file order.
template <class R>
struct RecordTraits;

template <>
struct RecordTraits<Difficulty> {
    static constexpr std::string_view name = "Difficulty";
    static constexpr auto members =
        std::tuple{RecordMember{"damage", &Difficulty::damage}, RecordMember{"regen", &Difficulty::regen}};
};

template <>
struct RecordTraits<Object> {
    static constexpr std::string_view name = "Object";
    static constexpr auto members = std::tuple{RecordMember{"active", &Object::active}};
};

template <>
struct RecordTraits<DoorState> {
    static constexpr std::string_view name = "DoorState";
    static constexpr auto members =
        std::tuple{RecordMember{"opened", &DoorState::opened}, RecordMember{"closed", &DoorState::closed}};
};

template <>
struct RecordTraits<Number> {
    static constexpr std::string_view name = "Number";
    static constexpr auto members = std::tuple{RecordMember{"Num", &Number::Num}};
};

template <>
struct RecordTraits<Position> {
    static constexpr std::string_view name = "Position";
    static constexpr auto members = std::tuple{RecordMember{"PosX", &Position::PosX},
                                               RecordMember{"PosY", &Position::PosY},
                                               RecordMember{"PosZ", &Position::PosZ}};
};

template <>
struct RecordTraits<Rotation> {
    static constexpr std::string_view name = "Rotation";
    static constexpr auto members =
        std::tuple{RecordMember{"RotX", &Rotation::RotX}, RecordMember{"RotY", &Rotation::RotY},
                   RecordMember{"RotZ", &Rotation::RotZ}, RecordMember{"RotW", &Rotation::RotW}};
};

template <>
struct RecordTraits<FlashLight> {
    static constexpr std::string_view name = "FlashLight";
    static constexpr auto members = std::tuple{RecordMember{"battCount", &FlashLight::battCount},
                                               RecordMember{"battTime", &FlashLight::battTime},
                                               RecordMember{"flState", &FlashLight::flState}};
};

template <>
struct RecordTraits<NotesStates> {
    static constexpr std::string_view name = "NotesStates";
    static constexpr auto members = std::tuple{
        RecordMember{"activeNote1", &NotesStates::activeNote1}, RecordMember{"activeNote2", &NotesStates::activeNote2},
        RecordMember{"activeNote3", &NotesStates::activeNote3}, RecordMember{"activeNote4", &NotesStates::activeNote4},
        RecordMember{"activeNote5", &NotesStates::activeNote5}, RecordMember{"activeNote6", &NotesStates::activeNote6}};
};

template <class R>
concept SaveRecord = requires {
    { RecordTraits<R>::name } -> std::convertible_to<std::string_view>;
    RecordTraits<R>::members;
};

namespace detail {

template <class M>
using MemberType = typename std::remove_cvref_t<M>::Type;

template <class T>
constexpr nrbf::PrimitiveType PrimitiveTypeOf() {
    if constexpr (std::is_same_v<T, bool>) return nrbf::PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, int32_t>) return nrbf::PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, float>) return nrbf::PrimitiveType::Single;
    else static_assert(!sizeof(T), "a record member must be bool, int32_t or float");
}

}  // namespace detail

template <SaveRecord R>
const nrbf::ClassShape& RecordShape() {
    static const nrbf::ClassShape shape = [] {
        nrbf::ClassShape s{std::string(RecordTraits<R>::name), {}};
        std::apply(
            [&](const auto&... m) {
                (s.members.push_back(
                     {std::string(m.name), detail::PrimitiveTypeOf<detail::MemberType<decltype(m)>>()}),
                 ...);
            },
            RecordTraits<R>::members);
        return s;
    }();
    return shape;
}

template <SaveRecord R>
std::vector<nrbf::Value> ToValues(const R& record) {
    return std::apply(
        [&](const auto&... m) {
            return std::vector<nrbf::Value>{nrbf::Value(
                std::in_place_type<detail::MemberType<decltype(m)>>, record.*(m.pointer))...};
        },
        RecordTraits<R>::members);
}

// Empty when the values do not fit the class in count or type.
template <SaveRecord R>
std::optional<R> FromValues(std::span<const nrbf::Value> values) {
    constexpr std::size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(RecordTraits<R>::members)>>;
    if (values.size() != n) return std::nullopt;
    R record;
    bool ok = true;
    std::size_t i = 0;
    std::apply(
        [&](const auto&... m) {
            auto fill = [&](const auto& member) {
                using T = detail::MemberType<decltype(member)>;
                if (const T* v = std::get_if<T>(&values[i++])) record.*(member.pointer) = *v;
                else ok = false;
            };
            (fill(m), ...);
        },
        RecordTraits<R>::members);
    if (!ok) return std::nullopt;
    return record;
}

template <SaveRecord R>
std::size_t RecordSize() {
    return nrbf::RecordSize(kSaveLibraryName, RecordShape<R>());
}

// Builds a save file in memory; the caller hands Bytes() to the file helper, which replaces the
// file on disk in one step.
class SaveFileWriter {
public:
    template <SaveRecord R>
    void Write(const R& record) {
        nrbf::WriteRecord(bytes, kSaveLibraryName, RecordShape<R>(), ToValues(record));
    }

    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};

// Reads a save file's records in the order the file's role dictates. The first bad record fails
// the reader, and every later Read returns nothing.
class SaveFileReader {
public:
    explicit SaveFileReader(std::vector<uint8_t> bytes);
    // The record reader points into the owned buffer; a copy would point into someone else's.
    SaveFileReader(const SaveFileReader&) = delete;
    SaveFileReader& operator=(const SaveFileReader&) = delete;

    template <SaveRecord R>
    std::optional<R> Read() {
        auto values = reader.Read(RecordShape<R>());
        if (!values) return std::nullopt;
        return FromValues<R>(*values);
    }

    // Passes over one record of any save record class, for records whose values a reader ignores.
    bool SkipAny();

    bool Failed() const;
    const std::string& Error() const;
    bool AtEnd() const;
    // Just past the last record read well.
    std::size_t Position() const;

private:
    std::vector<uint8_t> bytes;
    nrbf::RecordReader reader;
};

}  // namespace dh
