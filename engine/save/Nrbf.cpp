/*
 * Turns a class shape and its values into bytes and back. WriteRecord and Attempt each spell out
 * the same field order, so a change to one needs the same change in the other and in RecordSize.
 * Writing reports misuse by throwing, while a parse failure travels as false from Parser through
 * Attempt to Read or ReadAny, which latch the error. Attempt starts at the reader's position but
 * does not move it, so ReadAny can try several shapes at one offset.
 */
#include "engine/save/Nrbf.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <stdexcept>

namespace dh::nrbf {
namespace {

// A float's IEEE bits and back (std::bit_cast, which the web build's library lacks).
int32_t BitsOf(float f) {
    int32_t bits;
    // Copying the bytes avoids reading a float through an int pointer, which the aliasing rules
    // forbid. 1.0f gives 0x3F800000.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatOfBits(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

constexpr uint8_t kSerializedStreamHeader = 0x00;
constexpr uint8_t kClassWithMembersAndTypes = 0x05;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kBinaryLibrary = 0x0C;
constexpr uint8_t kBinaryTypePrimitive = 0x00;
// The header's root id names the object of the class record, so it must stay equal to kObjectId.
// kLibraryId is written twice, where the library is defined and where the class refers to it.
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kObjectId = 1;
// A length prefix encodes a non-negative int32 in at most five 7-bit groups.
constexpr std::size_t kMaxLengthPrefixBytes = 5;

// These widths must agree with what PutValue writes, or RecordSize is no longer exact. The throw
// is reached only by a number cast to the enum that is none of its names.
std::size_t ValueWidth(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: return 1;
    case PrimitiveType::Int32: return 4;
    case PrimitiveType::Single: return 4;
    }
    throw std::invalid_argument("unknown primitive type " + std::to_string(static_cast<int>(type)));
}

// The numbers are the positions of bool, int32_t and float in Value, so reordering that variant
// means changing them too.
std::size_t ValueIndex(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: return 0;
    case PrimitiveType::Int32: return 1;
    case PrimitiveType::Single: return 2;
    }
    throw std::invalid_argument("unknown primitive type " + std::to_string(static_cast<int>(type)));
}

std::size_t LengthPrefixSize(std::size_t length) {
    std::size_t n = 1;
    // Each pass drops the seven bits one byte can carry. 300 becomes 2 after one pass, so it needs
    // two bytes; 0 still needs one.
    while (length >= 0x80) {
        length >>= 7;
        ++n;
    }
    return n;
}

std::size_t StringSize(std::string_view s) { return LengthPrefixSize(s.size()) + s.size(); }

void PutByte(std::vector<uint8_t>& out, uint8_t b) { out.push_back(b); }

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    // The lowest byte goes first whatever the host's byte order, so 300 is written as 2C 01 00 00
    // and -1 as four FF bytes.
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutString(std::vector<uint8_t>& out, std::string_view s) {
    // The reader rejects lengths above INT32_MAX, so such a string is refused before its prefix is
    // written.
    if (s.size() > static_cast<std::size_t>(INT32_MAX)) throw std::invalid_argument("string too long for a record");
    std::size_t length = s.size();
    while (length >= 0x80) {
        // The high bit says that another byte follows. For 300 this writes AC, then the remaining
        // 2 goes out below as 02. The cast drops the bits above the low eight, which the shift
        // keeps for the next pass.
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), s.begin(), s.end());
}

void PutValue(std::vector<uint8_t>& out, const Value& v) {
    // The variant's own alternative picks the encoding here, not the shape; WriteRecord has
    // already checked that the two agree.
    if (auto* b = std::get_if<bool>(&v)) PutByte(out, *b ? 1 : 0);
    else if (auto* i = std::get_if<int32_t>(&v)) PutInt32(out, *i);
    else PutInt32(out, BitsOf(std::get<float>(v)));
}

// Shows bytes from the file in an error message without letting control characters through.
std::string Printable(std::span<const uint8_t> s) {
    constexpr std::size_t kShown = 64;
    std::string r;
    for (uint8_t c : s.first(std::min(s.size(), kShown))) {
        // Quotes and backslashes are escaped as well, because the text is shown between quotes and
        // a backslash starts an escape.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            r += static_cast<char>(c);
        } else {
            // Four characters such as \x0A and the closing zero fill the buffer exactly.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            r += buf;
        }
    }
    if (s.size() > kShown) r += "...";
    return r;
}

// Names the field being read; the text is only put together when a read fails.
struct Field {
    // Not explicit, so a parser call can pass a bare literal such as "RootId" as its field.
    Field(const char* what_) : what(what_) {}
    Field(std::string_view what_, std::string_view member_) : what(what_), member(member_) {}

    // Both views borrow their text, so a Field must not outlive the literal or the member name it
    // was made from.
    std::string_view what;
    std::string_view member;

    std::string Text() const {
        std::string t(what);
        if (!member.empty()) t.append(" of member ").append(member);
        return t;
    }
};

// Walks one record and stops at the first field that differs from the expected shape. Every
// length read from the bytes is checked against what is left before anything depends on it.
class Parser {
public:
    // The start must not lie past the end of the bytes: the count left is an unsigned subtraction
    // and would wrap to a huge number.
    Parser(std::span<const uint8_t> bytes, std::size_t start) : bytes(bytes), at(start) {}

    std::size_t At() const { return at; }
    std::size_t ErrorAt() const { return errorAt; }
    const std::string& Message() const { return message; }

    bool Byte(uint8_t expected, Field field) {
        if (!Need(1, field)) return false;
        uint8_t b = bytes[at];
        if (b != expected) return Fail(at, field.Text() + " is " + Hex(b) + ", expected " + Hex(expected));
        ++at;
        return true;
    }

    bool Int32(int32_t expected, Field field) {
        int32_t v;
        // ReadInt32 moves the position on, so the start is kept to let a mismatch point at the
        // field's first byte.
        std::size_t start = at;
        if (!ReadInt32(v, field)) return false;
        if (v != expected) {
            return Fail(start, field.Text() + " is " + std::to_string(v) + ", expected " + std::to_string(expected));
        }
        return true;
    }

    bool String(std::string_view expected, Field field) {
        std::size_t start = at;
        std::size_t length;
        if (!LengthPrefix(length, field)) return false;
        // Comparing with the bytes left, rather than adding the length to the position, cannot
        // overflow, and it keeps the subspan below in range.
        if (length > bytes.size() - at) {
            return Fail(start, "truncated at " + field.Text() + ": its length prefix says " +
                                   std::to_string(length) + " bytes, " + std::to_string(bytes.size() - at) + " left");
        }
        auto found = bytes.subspan(at, length);
        // The sizes are compared first because std::equal takes its length from the found bytes
        // and could otherwise run past the expected text.
        if (length != expected.size() ||
            !std::equal(found.begin(), found.end(), expected.begin(),
                        [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); })) {
            return Fail(start, field.Text() + " is \"" + Printable(found) + "\", expected \"" +
                                   Printable({reinterpret_cast<const uint8_t*>(expected.data()), expected.size()}) +
                                   "\"");
        }
        at += length;
        return true;
    }

    bool ReadValue(PrimitiveType type, std::string_view member, Value& out) {
        Field field{"value", member};
        switch (type) {
        case PrimitiveType::Boolean: {
            if (!Need(1, field)) return false;
            uint8_t b = bytes[at];
            // Other non-zero bytes are refused instead of being read as true, since they would be
            // written back as 1 and change the record.
            if (b > 1) return Fail(at, field.Text() + " is " + Hex(b) + ", expected a bool byte 0 or 1");
            ++at;
            out = b == 1;
            return true;
        }
        case PrimitiveType::Int32: {
            int32_t v;
            if (!ReadInt32(v, field)) return false;
            out = v;
            return true;
        }
        case PrimitiveType::Single: {
            int32_t v;
            if (!ReadInt32(v, field)) return false;
            // No range check is made on the number, so NaN and infinity are accepted too.
            out = FloatOfBits(v);
            return true;
        }
        }
        // Reached only when the shape holds a type number outside the enum, as the cases above all
        // return.
        return Fail(at, "the expected shape has an unknown primitive type for member " + std::string(member));
    }

private:
    static std::string Hex(uint8_t b) {
        char buf[5];
        std::snprintf(buf, sizeof buf, "0x%02X", b);
        return buf;
    }

    bool Need(std::size_t n, Field field) {
        // The position never passes the end, so the subtraction cannot wrap. A failed check leaves
        // the position where it was.
        if (bytes.size() - at < n) {
            return Fail(at, "truncated at " + field.Text() + ": " + std::to_string(n) + " bytes needed, " +
                                std::to_string(bytes.size() - at) + " left");
        }
        return true;
    }

    bool ReadInt32(int32_t& v, Field field) {
        if (!Need(4, field)) return false;
        uint32_t u = 0;
        // The bytes are put together as unsigned so that a set top bit shifts cleanly: 2C 01 00 00
        // gives 0x2C + 0x100 = 300.
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        v = static_cast<int32_t>(u);
        at += 4;
        return true;
    }

    // Only the shortest encoding is accepted, so every string has one spelling and a record read
    // back writes out to the same bytes.
    bool LengthPrefix(std::size_t& length, Field field) {
        std::size_t start = at;
        // Five groups carry 35 bits, so 64 bits hold any of them whole and the limit check below
        // sees the true value.
        uint64_t value = 0;
        for (std::size_t i = 0; i < kMaxLengthPrefixBytes; ++i) {
            if (!Need(1, field)) return false;
            uint8_t b = bytes[at++];
            // Lower groups come first: AC 02 gives 44 + (2 << 7) = 300.
            value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                // A last group of zero adds nothing, so 80 00 is a longer spelling of 0 and is
                // refused. A lone 00 is the normal prefix of an empty string.
                if (i > 0 && b == 0) return Fail(start, field.Text() + " has a padded length prefix");
                if (value > static_cast<uint64_t>(INT32_MAX)) {
                    return Fail(start, field.Text() + " length " + std::to_string(value) + " exceeds an int32");
                }
                length = static_cast<std::size_t>(value);
                return true;
            }
        }
        return Fail(start, field.Text() + " length prefix is longer than five bytes");
    }

    // Returns false so that a check can record its error and leave in one statement. The offset is
    // passed in because the position may already have moved past the bad field.
    bool Fail(std::size_t offset, std::string what) {
        errorAt = offset;
        message = std::move(what);
        return false;
    }

    std::span<const uint8_t> bytes;
    std::size_t at;
    std::size_t errorAt = 0;
    std::string message;
};

}  // namespace

void WriteRecord(std::vector<uint8_t>& out, std::string_view libraryName, const ClassShape& shape,
                 std::span<const Value> values) {
    // The count and type checks run before anything is appended, so a mismatch leaves the output
    // as it was. The count must come first, because the loop below indexes the members by value.
    if (values.size() != shape.members.size()) {
        throw std::invalid_argument("record " + shape.name + " has " + std::to_string(shape.members.size()) +
                                    " members but " + std::to_string(values.size()) + " values were given");
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].index() != ValueIndex(shape.members[i].type)) {
            throw std::invalid_argument("record " + shape.name + ": value of member " + shape.members[i].name +
                                        " has the wrong type");
        }
    }
    // The size is exact, so the appends below do not reallocate the buffer.
    out.reserve(out.size() + RecordSize(libraryName, shape));

    PutByte(out, kSerializedStreamHeader);
    PutInt32(out, kRootId);
    PutInt32(out, kHeaderId);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);

    PutByte(out, kBinaryLibrary);
    PutInt32(out, kLibraryId);
    PutString(out, libraryName);

    PutByte(out, kClassWithMembersAndTypes);
    PutInt32(out, kObjectId);
    PutString(out, shape.name);
    PutInt32(out, static_cast<int32_t>(shape.members.size()));
    for (const Member& m : shape.members) PutString(out, m.name);
    // The type information comes in two runs, not in pairs: a Boolean and an Int32 member give 00
    // 00 here and then 01 08.
    for (std::size_t i = 0; i < shape.members.size(); ++i) PutByte(out, kBinaryTypePrimitive);
    for (const Member& m : shape.members) PutByte(out, static_cast<uint8_t>(m.type));
    PutInt32(out, kLibraryId);

    // Values carry no names or tags of their own, so they must follow the order of the members.
    for (const Value& v : values) PutValue(out, v);
    PutByte(out, kMessageEnd);
}

// With library "Lib", class "A" and one Int32 member "hp" the sum is 17 + 9 + 11 + 9 + 4 + 1 = 51
// bytes.
std::size_t RecordSize(std::string_view libraryName, const ClassShape& shape) {
    std::size_t size = 1 + 4 * 4;                       // stream header
    size += 1 + 4 + StringSize(libraryName);            // library
    size += 1 + 4 + StringSize(shape.name) + 4;         // class name and member count
    // The 2 stands for the member's two type bytes, one in each run.
    for (const Member& m : shape.members) size += StringSize(m.name) + 2 + ValueWidth(m.type);
    size += 4;                                          // library id of the class
    size += 1;                                          // end marker
    return size;
}

RecordReader::RecordReader(std::span<const uint8_t> bytes, std::string libraryName)
    : bytes(bytes), libraryName(std::move(libraryName)) {}

// Parses one record of the expected shape at the current position without touching the reader's
// state; on a mismatch the message says what differed and where.
bool RecordReader::Attempt(const ClassShape& expected, std::vector<Value>& values, std::size_t& end,
                           std::string& message) const {
    Parser p(bytes, position);
    // The chain follows the byte order of the record and stops at the first false, so the parser
    // keeps the message and offset of the first mismatch. The loops below carry ok in their
    // conditions for the same reason.
    bool ok = p.Byte(kSerializedStreamHeader, "header record type") && p.Int32(kRootId, "RootId") &&
              p.Int32(kHeaderId, "HeaderId") && p.Int32(kMajorVersion, "MajorVersion") &&
              p.Int32(kMinorVersion, "MinorVersion") && p.Byte(kBinaryLibrary, "library record type") &&
              p.Int32(kLibraryId, "LibraryId") && p.String(libraryName, "library name") &&
              p.Byte(kClassWithMembersAndTypes, "class record type") && p.Int32(kObjectId, "ObjectId") &&
              p.String(expected.name, "class name") &&
              p.Int32(static_cast<int32_t>(expected.members.size()), "member count");
    for (std::size_t i = 0; ok && i < expected.members.size(); ++i) {
        ok = p.String(expected.members[i].name, {"name", expected.members[i].name});
    }
    for (std::size_t i = 0; ok && i < expected.members.size(); ++i) {
        ok = p.Byte(kBinaryTypePrimitive, {"BinaryTypeEnum", expected.members[i].name});
    }
    for (std::size_t i = 0; ok && i < expected.members.size(); ++i) {
        ok = p.Byte(static_cast<uint8_t>(expected.members[i].type), {"PrimitiveTypeEnum", expected.members[i].name});
    }
    ok = ok && p.Int32(kLibraryId, "class LibraryId");

    // ReadAny passes the same vector for each shape, so values left by a failed try must be
    // dropped. After a failure it may hold the members read before the bad one.
    values.clear();
    if (ok) values.reserve(expected.members.size());
    for (std::size_t i = 0; ok && i < expected.members.size(); ++i) {
        Value v;
        ok = p.ReadValue(expected.members[i].type, expected.members[i].name, v);
        if (ok) values.push_back(v);
    }
    ok = ok && p.Byte(kMessageEnd, "end marker");

    if (!ok) {
        message = p.Message() + " (offset " + std::to_string(p.ErrorAt()) + ")";
        return false;
    }
    // Set only on success, after the end marker; the caller decides whether to move there.
    end = p.At();
    return true;
}

std::optional<std::vector<Value>> RecordReader::Read(const ClassShape& expected) {
    // A failed reader returns nothing without parsing again, and Error() keeps the first message.
    if (failed) return std::nullopt;
    std::vector<Value> values;
    std::size_t end = 0;
    std::string message;
    if (!Attempt(expected, values, end, message)) {
        failed = true;
        error = "reading " + expected.name + " record at offset " + std::to_string(position) + ": " + message;
        return std::nullopt;
    }
    // The next Read starts right behind this record's end marker.
    position = end;
    return values;
}

std::optional<std::size_t> RecordReader::ReadAny(std::span<const ClassShape* const> shapes) {
    if (failed) return std::nullopt;
    std::vector<Value> values;
    std::size_t end = 0;
    std::string message;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // The first shape that fits wins, and its values are thrown away: this steps over a record
        // and tells which class it had.
        if (Attempt(*shapes[i], values, end, message)) {
            position = end;
            return i;
        }
    }
    // Reached when no shape fits, and also for an empty list. The message of each try is dropped,
    // since it only says how the record differs from one candidate.
    failed = true;
    error = "the record at offset " + std::to_string(position) + " is none of the " + std::to_string(shapes.size()) +
            " known record classes";
    return std::nullopt;
}

}  // namespace dh::nrbf
