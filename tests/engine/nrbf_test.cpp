/*
 * Checks the writer and reader of binary class records against each other and against fixed bytes.
 * A ClassShape names a class and its typed members; WriteRecord turns it and matching values into
 * bytes, and a RecordReader must be given the same library name and shape to get the values back.
 * Most failure cases start from one good record, change a byte or a length, and expect the reader
 * to refuse it. Reading moves a position forward record by record, and after a failure the reader
 * stays failed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/save/Nrbf.h"

namespace dh::nrbf {
namespace {

using Bytes = std::vector<uint8_t>;

// Eight characters long. The offsets below and the one-byte length prefix in WithLibLength depend
// on that.
const std::string kLib = "Test.Lib";

// One member of each primitive type, so every value path of the reader is exercised.
const ClassShape kLamp{"FlashLight",
                       {{"battCount", PrimitiveType::Int32},
                        {"battTime", PrimitiveType::Single},
                        {"flState", PrimitiveType::Boolean}}};
const ClassShape kNumber{"Number", {{"Num", PrimitiveType::Int32}}};
const std::vector<Value> kLampValues{int32_t{3}, 12.5f, true};

// Offsets in a kLamp record written with kLib (8 bytes): 98 bytes in all.
constexpr std::size_t kLibLengthAt = 22;
// The library name's length byte at 22 and its 8 characters end at 30. A record type byte and a
// four-byte id follow, which puts the class name's length at 36.
constexpr std::size_t kClassLengthAt = 36;
constexpr std::size_t kMemberCountAt = 47;
// After the four-byte member count come the three names with a length byte each: 51 + 10 + 9 + 8 =
// 78.
constexpr std::size_t kBinaryTypesAt = 78;
constexpr std::size_t kValuesAt = 88;
constexpr std::size_t kBoolAt = 96;
constexpr std::size_t kEndAt = 97;

Bytes Record(const ClassShape& shape, std::span<const Value> values, std::string_view lib = kLib) {
    Bytes out;
    WriteRecord(out, lib, shape, values);
    return out;
}

Bytes Lamp() { return Record(kLamp, kLampValues); }

// at() throws on an offset outside the record, so a wrong constant cannot pass unnoticed.
Bytes Patched(std::size_t at, uint8_t value) {
    Bytes b = Lamp();
    b.at(at) = value;
    return b;
}

// Swaps the single length byte for `prefix` and leaves the name itself as it was, so a longer
// prefix shifts everything behind it.
Bytes WithLibLength(Bytes prefix) {
    Bytes b = Lamp();
    b.erase(b.begin() + kLibLengthAt);
    b.insert(b.begin() + kLibLengthAt, prefix.begin(), prefix.end());
    return b;
}

TEST(Nrbf, LampRecordLayout) {
    Bytes b = Lamp();
    ASSERT_EQ(b.size(), 90 + kLib.size());
    ASSERT_EQ(b.size(), RecordSize(kLib, kLamp));
    EXPECT_EQ(b[kLibLengthAt], kLib.size());
    EXPECT_EQ(b[kClassLengthAt], 10);
    EXPECT_EQ(b[kMemberCountAt], 3);
    // Three kind bytes, then one type byte per member in the order of kLamp: Int32, Single,
    // Boolean. The last four bytes are the library's id, 2, low byte first.
    EXPECT_EQ(Bytes(b.begin() + kBinaryTypesAt, b.begin() + kValuesAt),
              (Bytes{0, 0, 0, 0x08, 0x0B, 0x01, 2, 0, 0, 0}));
    EXPECT_EQ(Bytes(b.begin() + kValuesAt, b.end()), (Bytes{3, 0, 0, 0, 0x00, 0x00, 0x48, 0x41, 0x01, 0x0B}));
}

// A length is stored seven bits to a byte, lowest first, with the top bit set while more follow:
// 200 is 0xC8, 0x01, or 72 + 128. The lengths lie on both sides of the steps to two and three
// bytes.
TEST(Nrbf, LongNamesUseMultiByteLengthPrefixes) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    for (const Case& c : {Case{127, {0x7F}}, Case{128, {0x80, 0x01}}, Case{200, {0xC8, 0x01}},
                          Case{16384, {0x80, 0x80, 0x01}}}) {
        SCOPED_TRACE(c.length);
        std::string lib(c.length, 'L');
        ClassShape shape{std::string(c.length, 'C'), {{std::string(c.length, 'm'), PrimitiveType::Int32}}};
        Bytes b = Record(shape, std::vector<Value>{int32_t{-7}}, lib);
        EXPECT_EQ(b.size(), RecordSize(lib, shape));
        // The library, class and member names have the same length here, and all else takes 42
        // bytes. For 128 that makes 42 + 3 * 130 = 432.
        EXPECT_EQ(b.size(), 42 + 3 * (c.length + c.prefix.size()));
        EXPECT_EQ(Bytes(b.begin() + kLibLengthAt, b.begin() + kLibLengthAt + c.prefix.size()), c.prefix);

        RecordReader reader(b, lib);
        auto values = reader.Read(shape);
        ASSERT_TRUE(values) << reader.Error();
        EXPECT_EQ(std::get<int32_t>(values->at(0)), -7);
        EXPECT_TRUE(reader.AtEnd());
    }
}

// The number of values and the type of each must match the shape exactly. Nothing is converted,
// not even 12 to a float or 1 to a bool.
TEST(Nrbf, WriterRejectsValuesThatDoNotFitTheShape) {
    const std::vector<std::vector<Value>> bad{
        {int32_t{3}, 12.5f},
        {int32_t{3}, 12.5f, true, true},
        {3.0f, 12.5f, true},
        {int32_t{3}, int32_t{12}, true},
        {int32_t{3}, 12.5f, int32_t{1}},
    };
    for (const auto& values : bad) {
        Bytes out;
        EXPECT_THROW(WriteRecord(out, kLib, kLamp, values), std::invalid_argument);
    }
}

TEST(Nrbf, ReaderRejectsEveryBadShape) {
    struct Case {
        std::string name;
        Bytes bytes;
        std::string errorHas;
    };
    // The bad length prefixes each break one rule. Four 0xFF and 0x07 give 31 set bits, the
    // largest int32, which is well formed but runs past the input; 0x0F at the end adds a 32nd
    // bit. 0x88, 0x00 is 8 again, spread over a byte more than it needs.
    std::vector<Case> cases{
        {"empty input", {}, "truncated"},
        {"another class", Record(kNumber, std::vector<Value>{int32_t{1}}), "class name"},
        {"other library", Record(kLamp, kLampValues, "Test.Lix"), "library name"},
        {"wrong member name",
         Record({"FlashLight", {{"battCounT", PrimitiveType::Int32}, kLamp.members[1], kLamp.members[2]}},
                kLampValues),
         "name of member battCount"},
        {"wrong member type",
         Record({"FlashLight", {kLamp.members[0], {"battTime", PrimitiveType::Int32}, kLamp.members[2]}},
                std::vector<Value>{int32_t{3}, int32_t{12}, true}),
         "PrimitiveTypeEnum of member battTime"},
        {"fewer members", Record({"FlashLight", {kLamp.members[0], kLamp.members[1]}},
                                 std::vector<Value>{int32_t{3}, 12.5f}),
         "member count"},
        {"member count patched", Patched(kMemberCountAt, 4), "member count"},
        {"BinaryTypeEnum not primitive", Patched(kBinaryTypesAt + 1, 0x01), "BinaryTypeEnum"},
        {"bad end marker", Patched(kEndAt, 0x0C), "end marker"},
        {"bool byte 2", Patched(kBoolAt, 2), "bool"},
        {"class name runs past the end", Patched(kClassLengthAt, 0x7F), "length prefix says 127"},
        {"int32-max length", WithLibLength({0xFF, 0xFF, 0xFF, 0xFF, 0x07}), "length prefix says 2147483647"},
        {"length beyond int32", WithLibLength({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "exceeds"},
        {"six-byte length prefix", WithLibLength({0x80, 0x80, 0x80, 0x80, 0x80, 0x08}), "longer than five"},
        {"padded length prefix", WithLibLength({0x88, 0x00}), "padded"},
    };
    const Bytes good = Lamp();
    // Stops before the full size, so each cut loses at least the end marker, and the reader must
    // report that as truncation wherever it falls.
    for (std::size_t n = 0; n < good.size(); ++n) {
        cases.push_back({"prefix of " + std::to_string(n) + " bytes", Bytes(good.begin(), good.begin() + n),
                         "truncated"});
    }
    // Everything but the int and float values is fixed by the shape, so changing any other byte
    // must be caught; a bool byte 1 becomes 3.
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Bytes 88 to 95 hold the int and the float, where any bit pattern is a valid value.
        if (at >= kValuesAt && at < kBoolAt) continue;
        cases.push_back({"byte " + std::to_string(at) + " changed", Patched(at, good[at] ^ 0x02), ""});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordReader reader(c.bytes, kLib);
        EXPECT_FALSE(reader.Read(kLamp));
        EXPECT_TRUE(reader.Failed());
        EXPECT_NE(reader.Error().find(c.errorHas), std::string::npos) << reader.Error();
        EXPECT_NE(reader.Error().find("offset"), std::string::npos) << reader.Error();
        // A record that fails part of the way through does not move the position.
        EXPECT_EQ(reader.Position(), 0u);
        EXPECT_FALSE(reader.Read(kLamp)) << "a failed reader must stay failed";
    }
}

TEST(Nrbf, RecordsAreReadOneAfterAnother) {
    Bytes file = Lamp();
    const std::size_t first = file.size();
    WriteRecord(file, kLib, kNumber, std::vector<Value>{int32_t{-2}});

    RecordReader reader(file, kLib);
    auto lamp = reader.Read(kLamp);
    ASSERT_TRUE(lamp) << reader.Error();
    EXPECT_EQ(*lamp, kLampValues);
    EXPECT_EQ(reader.Position(), first);
    EXPECT_FALSE(reader.AtEnd());

    auto number = reader.Read(kNumber);
    ASSERT_TRUE(number) << reader.Error();
    EXPECT_EQ(std::get<int32_t>(number->at(0)), -2);
    EXPECT_EQ(reader.Position(), file.size());
    EXPECT_TRUE(reader.AtEnd());

    // Reading on at the end of the input is a failure, not an empty result, so callers ask AtEnd
    // first.
    EXPECT_FALSE(reader.Read(kNumber));
    EXPECT_TRUE(reader.Failed());
}

// The record holds a Number, so the second read would fit if the reader started over. It must fail
// all the same, and the error must still name the class asked for first.
TEST(Nrbf, FailureIsStickyEvenWhenTheNextShapeWouldFit) {
    Bytes file = Record(kNumber, std::vector<Value>{int32_t{5}});
    RecordReader reader(file, kLib);
    EXPECT_FALSE(reader.Read(kLamp));
    EXPECT_FALSE(reader.Read(kNumber));
    EXPECT_NE(reader.Error().find("FlashLight"), std::string::npos) << "the first error is kept";
}

}  // namespace
}  // namespace dh::nrbf
