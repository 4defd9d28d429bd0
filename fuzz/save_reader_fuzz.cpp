// Feeds arbitrary bytes to the save readers in every role a file can have. Besides not crashing,
// whatever the reader accepts must encode back to exactly the bytes it consumed: the format has one
// spelling per value, so any difference means the reader let something through it should not.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

#include "Scripts/GameScripts/UI/SaveRecords.h"

namespace dh {
namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "save reader invariant broken: %s\n", what);
    std::abort();
}

// A step that passes over one record of any class with SkipAny, as the game does for records
// whose values it ignores.
struct AnyRecord {};

template <class... R>
struct RecordList {};
using AllRecords = RecordList<Difficulty, Object, DoorState, Number, Position, Rotation, FlashLight, NotesStates>;

// Counts the record classes that read `bytes` as exactly one whole record, and echoes the match.
// Class names differ, so at most one class may ever match.
template <class... R>
int EchoWholeRecord(RecordList<R...>, std::span<const uint8_t> bytes, SaveFileWriter& echo) {
    int matches = 0;
    auto attempt = [&]<class Rec>(std::type_identity<Rec>) {
        SaveFileReader reader(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        std::optional<Rec> record = reader.Read<Rec>();
        if (record && reader.AtEnd()) {
            ++matches;
            echo.Write(*record);
        }
    };
    (attempt(std::type_identity<R>{}), ...);
    return matches;
}

// True when some class reads a record at the start of `bytes`; SkipAny must agree with that.
template <class... R>
bool AnyClassReads(RecordList<R...>, std::span<const uint8_t> bytes) {
    auto reads = [&]<class Rec>(std::type_identity<Rec>) {
        SaveFileReader reader(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return reader.Read<Rec>().has_value();
    };
    return (reads(std::type_identity<R>{}) || ...);
}

// Reads the records in the given order, then, if `repeatLast`, keeps reading the last class
// until the input ends or a record fails.
template <class... R>
void ReadSequence(std::span<const uint8_t> data, bool repeatLast = false) {
    SaveFileReader reader(std::vector<uint8_t>(data.begin(), data.end()));
    SaveFileWriter echo;
    bool ok = true;
    auto step = [&]<class Rec>(std::type_identity<Rec>) {
        if (!ok) return;
        if constexpr (std::is_same_v<Rec, AnyRecord>) {
            const std::size_t start = reader.Position();
            if (!reader.SkipAny()) {
                ok = false;
                if (AnyClassReads(AllRecords{}, data.subspan(start))) Broken("SkipAny rejected a readable record");
                return;
            }
            auto skipped = data.subspan(start, reader.Position() - start);
            if (EchoWholeRecord(AllRecords{}, skipped, echo) != 1) {
                Broken("SkipAny passed over bytes that are not exactly one record");
            }
        } else {
            std::optional<Rec> record = reader.Read<Rec>();
            if (!record) {
                ok = false;
                return;
            }
            echo.Write(*record);
        }
    };
    (step(std::type_identity<R>{}), ...);
    using Last = std::tuple_element_t<sizeof...(R) - 1, std::tuple<R...>>;
    while (repeatLast && ok && !reader.AtEnd()) step(std::type_identity<Last>{});

    if (ok == reader.Failed()) Broken("Failed() disagrees with the reads");
    if (!ok && reader.Error().empty()) Broken("a failure without a message");
    const std::vector<uint8_t>& again = echo.Bytes();
    if (again.size() != reader.Position()) Broken("position is not the end of the records read");
    if (again.size() > data.size() || !std::equal(again.begin(), again.end(), data.begin())) {
        Broken("accepted records do not encode back to the input");
    }
}

}  // namespace
}  // namespace dh

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dh;
    std::span<const uint8_t> bytes(data, size);

    // The files in the order they are written.
    ReadSequence<Difficulty, Number>(bytes);
    ReadSequence<Object, FlashLight, Number, NotesStates, Number, Object, Position, Object, Object, Object,
                 DoorState>(bytes);

    // The files as the game reads them: the difficulty rates and then any record, and the scene
    // index of the general save between records passed over.
    ReadSequence<Difficulty, AnyRecord>(bytes);
    ReadSequence<AnyRecord, AnyRecord, Number, AnyRecord, AnyRecord, AnyRecord, AnyRecord>(bytes);
    ReadSequence<AnyRecord>(bytes, true);

    ReadSequence<Difficulty>(bytes, true);
    ReadSequence<Object>(bytes, true);
    ReadSequence<DoorState>(bytes, true);
    ReadSequence<Number>(bytes, true);
    ReadSequence<Position>(bytes, true);
    ReadSequence<Rotation>(bytes, true);
    ReadSequence<FlashLight>(bytes, true);
    ReadSequence<NotesStates>(bytes, true);
    return 0;
}
