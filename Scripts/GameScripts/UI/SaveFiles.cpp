/*
 * Maps the fixed save names to full paths and puts all reading and writing of them behind a few
 * static calls. Reads hand the whole file to a SaveFileReader; writes first make sure of the
 * directory, then replace files atomically. Failures are logged here and also returned, so callers
 * can pass the error to FailureTip.
 */
#include "Scripts/GameScripts/UI/SaveFiles.h"

#include "engine/core/Services.h"
#include "engine/platform/FileSystem.h"

namespace dh {

// The names begin with a slash, which serves as the separator here.
std::string SaveFiles::Path(const char* name) { return Application::PersistentDataPath() + name; }

bool SaveFiles::Exists(const char* name) { return FileSystem::Exists(Path(name)); }

std::optional<SaveFileReader> SaveFiles::Open(const char* name) {
    FileError why = FileError::None;
    auto bytes = FileSystem::ReadAll(Path(name), kMaxFileBytes, &why);
    if (!bytes) {
        // A missing file is the normal case before the first save; anything else is worth a line.
        if (why != FileError::Missing && why != FileError::NotDirectory)
            Log::Write(std::string("cannot read ") + (name + 1) + ": " + Describe(why));
        return std::nullopt;
    }
    // The reader can be neither copied nor moved, so it is built in place inside the returned
    // optional.
    return std::optional<SaveFileReader>(std::in_place, std::move(*bytes));
}

namespace {
FileResult Logged(const char* what, FileResult result) {
    if (!result) Log::Write(std::string("could not save ") + what + ": " + Describe(result.error));
    return result;
}
}  // namespace

FileResult SaveFiles::Write(const char* name, const SaveFileWriter& records) {
    // The directory must exist before the temporaries are cleared and the file written. The +1
    // drops the leading slash for the log, giving "Saves/Save.dat".
    if (FileResult dir = EnsureDirectory(); !dir) return Logged(name + 1, dir);
    FileSystem::RemoveStaleTemporaries(Path(kDirectory));
    return Logged(name + 1, FileSystem::WriteAtomic(Path(name), records.Bytes()));
}

FileResult SaveFiles::EnsureDirectory() { return FileSystem::CreateDirectory(Path(kDirectory)); }

FileResult SaveFiles::ResetForNewGame(const SaveFileWriter* difficulty) {
    if (FileResult dir = EnsureDirectory(); !dir) return Logged("a new game", dir);
    FileSystem::RemoveStaleTemporaries(Path(kDirectory));
    // Nothing is applied until Commit, so every change of the new game has to go through this one
    // batch.
    AtomicBatch batch;
    // With a null difficulty the existing difficulty file is left as it is.
    if (difficulty) batch.Write(Path(kDifficulty), difficulty->Bytes());
    batch.Remove(Path(kGeneral));
    // A zero-length snapshot marks a floor not saved since the new game began.
    for (const char* floor : kFloor) batch.Write(Path(floor), {});
    return Logged("a new game", batch.Commit());
}

std::string SaveFiles::FailureTip(FileError error) {
    switch (error) {
        case FileError::NoSpace: return "Could not save: the storage is full";
        case FileError::ReadOnly: return "Could not save: the storage is read-only";
        case FileError::NotDirectory: return "Could not save: a file is in the way of the Saves folder";
        default: return "Could not save: the storage failed";
    }
}

std::optional<int> SaveFiles::SavedSceneIndex() {
    auto file = Open(kGeneral);
    if (!file) return std::nullopt;
    std::optional<int> index;
    // Records have no index, so the first two must be passed over to reach the third. The loop
    // goes on to the seventh after the number is found, so a file cut short in record 5 yields
    // nothing rather than a scene.
    for (int record = 1; record <= 7; ++record) {
        if (record == 3) {
            auto number = file->Read<Number>();
            if (!number) return std::nullopt;
            // Only the floors are ever saved; another index is a damaged file, not a scene to load.
            if (number->Num < 1 || number->Num > 3) {
                Log::Write("the general save names scene " + std::to_string(number->Num) + ", which is not a floor");
                return std::nullopt;
            }
            index = number->Num;
        } else if (!file->SkipAny()) {
            return std::nullopt;
        }
    }
    return index;
}

}  // namespace dh
