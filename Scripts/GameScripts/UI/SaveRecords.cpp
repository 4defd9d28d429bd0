/*
 * Holds the non-template part of the save reader, forwarding to the record reader that works on
 * the owned bytes.
 */
#include "Scripts/GameScripts/UI/SaveRecords.h"

namespace dh {

// The reader refers to the member, not the moved-from parameter, so bytes must stay declared
// before reader.
SaveFileReader::SaveFileReader(std::vector<uint8_t> bytes_)
    : bytes(std::move(bytes_)), reader(bytes, std::string(kSaveLibraryName)) {}

bool SaveFileReader::SkipAny() {
    // A new record class must be listed here, or SkipAny cannot pass over it.
    static const nrbf::ClassShape* const shapes[] = {
        &RecordShape<Difficulty>(), &RecordShape<Object>(),   &RecordShape<DoorState>(),  &RecordShape<Number>(),
        &RecordShape<dh::Position>(),   &RecordShape<Rotation>(), &RecordShape<FlashLight>(), &RecordShape<NotesStates>()};
    return reader.ReadAny(shapes).has_value();
}

bool SaveFileReader::Failed() const { return reader.Failed(); }

const std::string& SaveFileReader::Error() const { return reader.Error(); }

bool SaveFileReader::AtEnd() const { return reader.AtEnd(); }

std::size_t SaveFileReader::Position() const { return reader.Position(); }

}  // namespace dh
