#pragma once
#include <optional>
#include <string>

#include "Scripts/GameScripts/UI/SaveRecords.h"

namespace dh {

// The save files, each a path under the persistent-data directory.
struct SaveFiles {
    static constexpr const char* kDirectory = "/Saves";
    static constexpr const char* kDifficulty = "/Saves/SaveDif.dat";
    static constexpr const char* kGeneral = "/Saves/Save.dat";
    static constexpr const char* kFloor[3] = {"/Saves/SaveLvl1.dat", "/Saves/SaveLvl2.dat", "/Saves/SaveLvl3.dat"};

    // The full path of one of the names above.
    static std::string Path(const char* name);
    static bool Exists(const char* name);
    // The file's records, or nothing when it cannot be read.
    static std::optional<SaveFileReader> Open(const char* name);
    // Replaces the file in one step, creating the save directory when it is missing: a crash or a
    // full disk leaves the old file whole.
    static bool Write(const char* name, const SaveFileWriter& records);
    static bool EnsureDirectory();

    // The scene the general save was made on: the Number in the third of its first seven records.
    // Nothing when the file cannot be read or any of those seven records is not whole.
    static std::optional<int> SavedSceneIndex();
};

}  // namespace dh
