#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Single-object binary record streams: one serialization header, one library, one class with
// primitive members, the member values and the end marker. Only this fixed shape is written or
// accepted; the save files are plain sequences of such records.
namespace dh::nrbf {

enum class PrimitiveType : uint8_t { Boolean = 0x01, Int32 = 0x08, Single = 0x0B };

struct Member {
    std::string name;
    PrimitiveType type;
};

struct ClassShape {
    std::string name;
    std::vector<Member> members;
};

using Value = std::variant<bool, int32_t, float>;

// Appends one complete record. Throws std::invalid_argument when the values do not match the
// shape in count or type: that is a programming error, never a data error.
void WriteRecord(std::vector<uint8_t>& out, std::string_view libraryName, const ClassShape& shape,
                 std::span<const Value> values);

// The exact byte count WriteRecord appends for this shape.
std::size_t RecordSize(std::string_view libraryName, const ClassShape& shape);

// Reads records one after another from a byte range it does not own. The first mismatch fails the
// reader for good: a save file is read in a fixed order, so nothing after a bad record can be
// trusted. A failed Read leaves Position() at the start of the record it rejected.
class RecordReader {
public:
    RecordReader(std::span<const uint8_t> bytes, std::string libraryName);

    std::optional<std::vector<Value>> Read(const ClassShape& expected);
    // Reads one record of whichever of the shapes it is and returns that shape's index; fails the
    // reader when it is none of them.
    std::optional<std::size_t> ReadAny(std::span<const ClassShape* const> shapes);

    bool Failed() const { return failed; }
    const std::string& Error() const { return error; }
    std::size_t Position() const { return position; }
    bool AtEnd() const { return position == bytes.size(); }

private:
    bool Attempt(const ClassShape& expected, std::vector<Value>& values, std::size_t& end,
                 std::string& message) const;

    std::span<const uint8_t> bytes;
    std::string libraryName;
    std::size_t position = 0;
    bool failed = false;
    std::string error;
};

}  // namespace dh::nrbf
