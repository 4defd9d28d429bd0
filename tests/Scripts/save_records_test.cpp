/*
 * Pins the byte layout of the save records and checks that a reader gives back what a writer
 * wrote, all in memory. A SaveFileWriter appends records to one buffer; a SaveFileReader must ask
 * for them in the same order, and once a read fails it stays failed. Expected bytes and sizes are
 * spelled out by hand, so a layout change that writer and reader agree on still fails here.
 * GeneralSave and WriteGeneralSave build a whole file of eleven records for the size checks.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "Scripts/GameScripts/UI/SaveRecords.h"

namespace dh {
namespace {

using Bytes = std::vector<uint8_t>;

// Each record holds the library name once, so every size and offset below is a fixed base plus L.
const std::size_t L = kSaveLibraryName.size();

// Takes a new writer for each call, so the result is this one record and its offsets count from 0.
template <class R>
Bytes Encode(const R& record) {
    SaveFileWriter w;
    w.Write(record);
    return w.Bytes();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The length goes into a single byte, so the text may have at most 255 bytes. "Object" becomes
// 0x06 and its six letters, seven bytes in all.
Bytes Text(std::string_view s) {
    Bytes out(s.size() + 1);
    out[0] = static_cast<uint8_t>(s.size());
    std::copy(s.begin(), s.end(), out.begin() + 1);
    return out;
}

TEST(SaveRecords, ObjectRecordIsTheDocumentedBytes) {
    // The parts add up to 17 + 5 + (1 + L) + 5 + 7 + 4 + 7 + 8 = 54 + L, the size expected of an
    // Object further down.
    Bytes expected = Concat({
        {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x0C, 0x02, 0x00, 0x00, 0x00},
        Text(kSaveLibraryName),
        {0x05, 0x01, 0x00, 0x00, 0x00},
        Text("Object"),
        {0x01, 0x00, 0x00, 0x00},
        Text("active"),
        {0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 0x0B},
    });
    EXPECT_EQ(Encode(Object{true}), expected);
}

TEST(SaveRecords, DifficultyPresetsAtTheirOffsets) {
    struct Case {
        Difficulty preset;
        Bytes damage, regen;
    };
    // Floats are stored low byte first: 120 is 0x42F00000, so its bytes are 00 00 F0 42.
    for (const Case& c : {Case{{120, 5}, {0x00, 0x00, 0xF0, 0x42}, {0x00, 0x00, 0xA0, 0x40}},
                          Case{{70, 10}, {0x00, 0x00, 0x8C, 0x42}, {0x00, 0x00, 0x20, 0x41}}}) {
        SCOPED_TRACE(c.preset.damage);
        Bytes b = Encode(c.preset);
        ASSERT_EQ(b.size(), 73 + L);
        // The two floats fill bytes 64 + L to 71 + L, and the closing 0x0B at 72 + L completes the
        // 73 + L bytes.
        EXPECT_EQ(Bytes(b.begin() + 64 + L, b.begin() + 68 + L), c.damage);
        EXPECT_EQ(Bytes(b.begin() + 68 + L, b.begin() + 72 + L), c.regen);
        EXPECT_EQ(b.back(), 0x0B);
    }
}

TEST(SaveRecords, EveryClassHasItsFixedSize) {
    struct Case {
        std::string_view name;
        std::size_t written, computed, base;
    };
    // RecordSize is checked apart from the encoded length because other tests use it as an offset
    // into real files.
    const Case cases[] = {
        {"Difficulty", Encode(Difficulty{}).size(), RecordSize<Difficulty>(), 73},
        {"Object", Encode(Object{}).size(), RecordSize<Object>(), 54},
        {"DoorState", Encode(DoorState{}).size(), RecordSize<DoorState>(), 67},
        {"Number", Encode(Number{}).size(), RecordSize<Number>(), 54},
        {"Position", Encode(Position{}).size(), RecordSize<Position>(), 79},
        {"Rotation", Encode(Rotation{}).size(), RecordSize<Rotation>(), 90},
        {"FlashLight", Encode(FlashLight{}).size(), RecordSize<FlashLight>(), 90},
        {"NotesStates", Encode(NotesStates{}).size(), RecordSize<NotesStates>(), 139},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.written, c.base + L);
        EXPECT_EQ(c.computed, c.base + L);
    }
}

struct GeneralSave {
    bool doctor = false;
    FlashLight lamp;
    int32_t scene = 0;
    NotesStates notes;
    int32_t parts = 0;
    bool haveBook = false;
    Position arrival;
    bool lvl3 = false, lvl1 = false, lastDoorOpened = false;
};

// The order of the writes is the file's layout. haveBook goes out twice, as the sixth and the
// tenth record, so ten fields give eleven records.
Bytes WriteGeneralSave(const GeneralSave& s) {
    SaveFileWriter w;
    w.Write(Object{s.doctor});
    w.Write(s.lamp);
    w.Write(Number{s.scene});
    w.Write(s.notes);
    w.Write(Number{s.parts});
    w.Write(Object{s.haveBook});
    w.Write(s.arrival);
    w.Write(Object{s.lvl3});
    w.Write(Object{s.lvl1});
    w.Write(Object{s.haveBook});
    w.Write(DoorState{false, s.lastDoorOpened});
    return w.Bytes();
}

TEST(SaveRecords, FileSizesDoNotDependOnValues) {
    GeneralSave busy{true, {4, 17.25f, true}, 3, {true, false, true, true, false, true}, 2, true, {1.5f, -2, 30}, true,
                     true, true};
    Bytes fresh = WriteGeneralSave({});
    // Five Objects make 270, two Numbers 108, and FlashLight 90, NotesStates 139, Position 79 and
    // DoorState 67 bring it to 753.
    EXPECT_EQ(fresh.size(), 753 + 11 * L);
    EXPECT_EQ(WriteGeneralSave(busy).size(), fresh.size());
    EXPECT_EQ(WriteGeneralSave(busy), WriteGeneralSave(busy));

    SaveFileWriter dif;
    dif.Write(Difficulty{120, 5});
    dif.Write(Number{});
    // 73 for the Difficulty and 54 for the Number, with the library name in each.
    EXPECT_EQ(dif.Bytes().size(), 127 + 2 * L);
}

TEST(SaveRecords, EveryClassRoundTrips) {
    const auto records = std::tuple{
        Difficulty{120, 5},
        Object{true},
        DoorState{true, true},
        Number{-123456},
        Position{1.5f, -0.25f, 1e6f},
        Rotation{0, 0.70710677f, 0, 0.70710677f},
        FlashLight{7, 42.125f, true},
        NotesStates{true, false, true, false, false, true},
    };
    SaveFileWriter w;
    std::apply([&](const auto&... r) { (w.Write(r), ...); }, records);

    SaveFileReader reader(w.Bytes());
    std::apply(
        [&](const auto&... expected) {
            auto check = [&](const auto& want) {
                auto got = reader.Read<std::remove_cvref_t<decltype(want)>>();
                // A failed ASSERT returns from this lambda only: it keeps the empty result from
                // being dereferenced, while the remaining records are still tried.
                ASSERT_TRUE(got) << reader.Error();
                EXPECT_TRUE(*got == want) << RecordTraits<std::remove_cvref_t<decltype(want)>>::name;
            };
            (check(expected), ...);
        },
        records);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Failed());
}

TEST(SaveRecords, ReadingAnEmptyFileOrOutOfOrderFails) {
    SaveFileReader empty({});
    EXPECT_FALSE(empty.Read<Object>());
    EXPECT_TRUE(empty.Failed());

    // The Number comes first, so asking for a Difficulty meets the wrong class although one
    // follows.
    SaveFileReader reversed(Concat({Encode(Number{}), Encode(Difficulty{70, 10})}));
    EXPECT_FALSE(reversed.Read<Difficulty>());
    EXPECT_FALSE(reversed.Read<Number>()) << "a failed file is not read further";
    EXPECT_NE(reversed.Error().find("Difficulty"), std::string::npos) << reversed.Error();
}

}  // namespace
}  // namespace dh
