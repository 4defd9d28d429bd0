#include "Scripts/GameScripts/UI/SaveFiles.h"

#include "engine/core/Services.h"
#include "engine/platform/FileSystem.h"

namespace dh {

std::string SaveFiles::Path(const char* name) { return Application::PersistentDataPath() + name; }

bool SaveFiles::Exists(const char* name) { return FileSystem::Exists(Path(name)); }

std::optional<SaveFileReader> SaveFiles::Open(const char* name) {
    auto bytes = FileSystem::ReadAll(Path(name));
    if (!bytes) return std::nullopt;
    return std::optional<SaveFileReader>(std::in_place, std::move(*bytes));
}

bool SaveFiles::Write(const char* name, const SaveFileWriter& records) {
    return EnsureDirectory() && FileSystem::WriteAtomic(Path(name), records.Bytes());
}

bool SaveFiles::EnsureDirectory() {
    std::string dir = Path(kDirectory);
    return FileSystem::DirectoryExists(dir) || FileSystem::CreateDirectory(dir);
}

std::optional<int> SaveFiles::SavedSceneIndex() {
    auto file = Open(kGeneral);
    if (!file) return std::nullopt;
    std::optional<int> index;
    for (int record = 1; record <= 7; ++record) {
        if (record == 3) {
            auto number = file->Read<Number>();
            if (!number) return std::nullopt;
            index = number->Num;
        } else if (!file->SkipAny()) {
            return std::nullopt;
        }
    }
    return index;
}

}  // namespace dh
