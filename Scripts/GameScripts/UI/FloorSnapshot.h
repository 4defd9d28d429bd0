#pragma once
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "Scripts/GameScripts/UI/SaveRecords.h"
#include "Scripts/GameScripts/UI/SaveScr.h"

namespace dh {

// One value of a floor snapshot: what it captures and, in the same place, restores.
struct SnapshotSlot {
    enum class Kind {
        Door,           // DoorState: DoorScr.open and DoorScr.close
        LastDoor,       // a Door whose lock comes from SaveScr.lastDoorOpened when restored
        Active,         // Object: the object's own active flag
        Enabled,        // Object: whether the trigger volume is enabled
        WorldPosition,  // Position
        WorldRotation,  // Rotation
        PaintOpen,      // DoorState with `opened` = PaintScr.open
        ShelfOpen,      // DoorState with `opened` = BookShelfScr.open
        SafeOpen,       // DoorState with `opened` = PinSafeboxScr.open
        PaintFull,      // Object: PaintTriggerScr1.full
        ScreamerOnce,   // Object: DoorScreamerScr.once
    };
    Kind kind;
    Ref<GameObject> SaveScr::*object = nullptr;  // for every kind but Enabled
    Ref<Collider> SaveScr::*volume = nullptr;    // for Enabled
};

using SnapshotRecord = std::variant<DoorState, Object, Position, Rotation>;

// The slots of the floor snapshot of scene 1, 2 or 3, in file order; empty for any other scene.
std::span<const SnapshotSlot> FloorTable(int scene);

// The file of scene 1, 2 or 3 under the save directory; nullptr for any other scene.
const char* FloorFile(int scene);

// Appends the slot's record, read from the scene now.
void CaptureSlot(const SaveScr& save, const SnapshotSlot& slot, SaveFileWriter& file);

// Reads the slot's record, of the class its kind requires.
std::optional<SnapshotRecord> ReadSlot(const SnapshotSlot& slot, SaveFileReader& file);

// Puts a record read for the slot back where it was captured from.
void ApplySlot(SaveScr& save, const SnapshotSlot& slot, const SnapshotRecord& record);

}  // namespace dh
