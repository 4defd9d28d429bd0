#pragma once
#include <optional>
#include <string>

#include "Scripts/GameScripts/UI/SaveRecords.h"
#include "engine/platform/FileSystem.h"

namespace dh {

// The save files, each a path under the persistent-data directory.
struct SaveFiles {
    static constexpr const char* kDirectory = "/Saves";
    static constexpr const char* kDifficulty = "/Saves/SaveDif.dat";
    static constexpr const char* kGeneral = "/Saves/Save.dat";
    static constexpr const char* kFloor[3] = {"/Saves/SaveLvl1.dat", "/Saves/SaveLvl2.dat", "/Saves/SaveLvl3.dat"};

    // The full path of one of the names above.
    // The largest floor snapshot the game writes is under 3 KB; anything far beyond that is not a
    // save of ours and is refused without being read whole.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    static std::string Path(const char* name);
    static bool Exists(const char* name);
    // The file's records, or nothing when it cannot be read (missing, not a plain file, too large).
    static std::optional<SaveFileReader> Open(const char* name);
    // Replaces the file in one step, creating the save directory when it is missing: a crash or a
    // full disk leaves the old file whole. On failure the debug log names the file and the reason.
    static FileResult Write(const char* name, const SaveFileWriter& records);
    static FileResult EnsureDirectory();
    // A new game: the difficulty file rewritten (when given), the general save removed and the three
    // floor snapshots emptied, all together or, when the storage refuses any of it, none of them.
    static FileResult ResetForNewGame(const SaveFileWriter* difficulty);
    // What the player is told when a save or a new game could not be written.
    static std::string FailureTip(FileError error);

    // The scene the general save was made on: the Number in the third of its first seven records.
    // Nothing when the file cannot be read or any of those seven records is not whole.
    static std::optional<int> SavedSceneIndex();
};

}  // namespace dh
