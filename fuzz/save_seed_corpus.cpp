/*
 * Turns records into save files in memory and writes them to a directory as seeds for the save
 * reader. The helpers take their bytes by value and hand back a new vector, so several damaged
 * seeds can start from the same good `object` or `general` bytes without changing them.
 * WriteSeedCorpus builds the whole list first and touches the seed files only afterwards.
 */
#include "fuzz/save_seed_corpus.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scripts/GameScripts/UI/SaveRecords.h"

namespace dh {
namespace {

using Bytes = std::vector<uint8_t>;

// The fold over the comma operator writes the records in argument order, so that order is the
// order in the file.
template <class... R>
Bytes File(const R&... records) {
    SaveFileWriter w;
    (w.Write(records), ...);
    return w.Bytes();
}

Bytes GeneralSave(bool flags, int32_t scene) {
    return File(Object{flags}, FlashLight{flags ? 3 : 0, flags ? 27.5f : 0.0f, flags}, Number{scene},
                NotesStates{flags, false, flags, false, flags, false}, Number{flags ? 2 : 0}, Object{flags},
                Position{flags ? -4.25f : 0.0f, flags ? 1.0f : 0.0f, flags ? 18.5f : 0.0f}, Object{flags},
                Object{!flags}, Object{flags}, DoorState{false, flags});
}

// An offset past the end throws std::out_of_range instead of writing outside the vector.
Bytes Patched(Bytes b, std::size_t at, uint8_t value) {
    b.at(at) = value;
    return b;
}

Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

}  // namespace

int WriteSeedCorpus(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    // Offset of a one-byte length in `object`; the byte after it starts the text. It depends on
    // the header the writer puts out, so a change there moves it.
    const std::size_t libLengthAt = 22;
    const Bytes object = File(Object{true});
    const Bytes general = GeneralSave(true, 3);

    const std::vector<std::pair<std::string, Bytes>> files{
        {"difficulty_hard.dat", File(Difficulty{120, 5}, Number{})},
        {"difficulty_normal.dat", File(Difficulty{70, 10}, Number{})},
        {"general_fresh.dat", GeneralSave(false, 1)},
        {"general_floor3.dat", general},
        {"record_Difficulty.dat", File(Difficulty{70, 10})},
        {"record_Object.dat", object},
        {"record_DoorState.dat", File(DoorState{true, false})},
        {"record_Number.dat", File(Number{-42})},
        {"record_Position.dat", File(Position{1.5f, -2.0f, 30.25f})},
        {"record_Rotation.dat", File(Rotation{0.0f, 0.70710677f, 0.0f, 0.70710677f})},
        {"record_FlashLight.dat", File(FlashLight{2, 55.5f, true})},
        {"record_NotesStates.dat", File(NotesStates{true, true, false, true, false, true})},
        {"floor_objects.dat", File(Object{true}, Object{false}, Object{true}, DoorState{true, true}, Position{},
                                   Rotation{0, 0, 0, 1})},
        {"broken_empty.dat", {}},
        {"broken_general_cut.dat", Cut(general, general.size() / 2)},
        {"broken_difficulty_swapped.dat", File(Number{}, Difficulty{120, 5})},
        {"broken_bool_byte.dat", Patched(object, object.size() - 2, 2)},
        {"broken_end_marker.dat", Patched(object, object.size() - 1, 0x0C)},
        {"broken_other_library.dat", Patched(object, libLengthAt + 1, 'X')},
        {"broken_huge_length.dat", [&] {
             Bytes b = object;
             const Bytes prefix{0xFF, 0xFF, 0xFF, 0xFF, 0x07};
             b.erase(b.begin() + libLengthAt);
             // One byte goes and five come in its place, so this seed is four bytes longer than
             // `object`.
             b.insert(b.begin() + libLengthAt, prefix.begin(), prefix.end());
             return b;
         }()},
    };
    for (const auto& [name, bytes] : files) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open leaves the stream failed, so this check covers it as well as a failed
        // write.
        if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
    }
    return static_cast<int>(files.size());
}

}  // namespace dh
