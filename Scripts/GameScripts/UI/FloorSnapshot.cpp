/*
 * Describes what each floor saves as a table of slots and moves single slots between the scene and
 * a save file. A slot joins a kind, which fixes both the record type and the way it is applied, to
 * a member of SaveScr. CaptureSlot writes one record from the live scene, ReadSlot takes one back
 * by type, and ApplySlot puts it into the scene. The three must agree on the record type of every
 * kind, so a new kind needs a case in CaptureSlot, WithRecordType and ApplySlot.
 */
#include "Scripts/GameScripts/UI/FloorSnapshot.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Objects/PinSafeboxScr.h"
#include "Scripts/GameScripts/Riddles/PaintScr.h"
#include "Scripts/GameScripts/Triggers/BookScr.h"
#include "Scripts/GameScripts/Triggers/BookShelfScr.h"
#include "Scripts/GameScripts/Triggers/DoorScreamerScr.h"
#include "Scripts/GameScripts/Triggers/PaintTriggerScr1.h"
#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"

namespace dh {

namespace {

bool AllFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

void RefuseValue(const char* what) {
    Log::Write(std::string("save: ignored a ") + what + " that is not a number");
}


using K = SnapshotSlot::Kind;

// A slot holds a pointer to a SaveScr member, not an object, so the tables can be constant and
// serve whichever SaveScr is passed in. One of the two pointers is null: Enabled slots use volume,
// the other kinds use object.
constexpr SnapshotSlot Of(K kind, Ref<GameObject> SaveScr::*object) { return {kind, object, nullptr}; }
constexpr SnapshotSlot Volume(Ref<Collider> SaveScr::*volume) { return {K::Enabled, nullptr, volume}; }

// The nine doors lead every floor's snapshot, then the player's place and facing.
#define DH_DOORS(fifth)                                                                                       \
    Of(K::Door, &SaveScr::door1S), Of(K::Door, &SaveScr::door2S), Of(K::Door, &SaveScr::door3S),              \
        Of(K::Door, &SaveScr::door4S), Of(fifth, &SaveScr::door5S), Of(K::Door, &SaveScr::door6S),            \
        Of(K::Door, &SaveScr::door7S), Of(K::Door, &SaveScr::door8S), Of(K::Door, &SaveScr::door9S),          \
        Of(K::WorldPosition, &SaveScr::player), Of(K::WorldRotation, &SaveScr::player)

// Records are written without a slot name, so the order here is the layout of the file: moving or
// inserting a slot changes what the later records of an existing save mean. The size must match
// too, as a larger one would leave slots at the end that name no object. Here it is 11 from the
// macro and 25 listed, 36 in all.
const std::array<SnapshotSlot, 36> kFloor1 = {
    DH_DOORS(K::Door),
    Of(K::Active, &SaveScr::batt1),
    Of(K::Active, &SaveScr::batt2),
    Of(K::Active, &SaveScr::batt3),
    Of(K::Active, &SaveScr::trigg1),
    Of(K::Active, &SaveScr::trigg2),
    Of(K::WorldPosition, &SaveScr::paint1),
    Of(K::PaintOpen, &SaveScr::paint2),
    Of(K::WorldPosition, &SaveScr::paint2),
    Of(K::WorldPosition, &SaveScr::bookShelfWithoutBook),
    Of(K::ShelfOpen, &SaveScr::bookShelfWithoutBook),
    Of(K::WorldRotation, &SaveScr::safeDoor),
    Of(K::SafeOpen, &SaveScr::safeDoor),
    Volume(&SaveScr::clockT),
    Volume(&SaveScr::pianoT),
    Volume(&SaveScr::pin1T),
    Volume(&SaveScr::safeDoorCol),
    Of(K::Active, &SaveScr::note1),
    Of(K::Active, &SaveScr::note2),
    Of(K::Active, &SaveScr::note3),
    Of(K::Active, &SaveScr::key1),
    Of(K::Active, &SaveScr::key2),
    Of(K::Active, &SaveScr::key3),
    Volume(&SaveScr::key1col),
    Volume(&SaveScr::key2col),
    Of(K::PaintFull, &SaveScr::paint1F),
};

// The same member can be kept differently from floor to floor: trigg1 is saved here by its scare's
// once flag, on the other two floors by its active switch.
const std::array<SnapshotSlot, 31> kFloor2 = {
    DH_DOORS(K::Door),
    Of(K::Active, &SaveScr::batt1),
    Of(K::Active, &SaveScr::batt2),
    Of(K::Active, &SaveScr::batt3),
    Of(K::Active, &SaveScr::batt4),
    Volume(&SaveScr::obj15Col),
    Volume(&SaveScr::puzzleCol),
    Of(K::Active, &SaveScr::key1),
    Of(K::Active, &SaveScr::key2),
    Volume(&SaveScr::key1col),
    Volume(&SaveScr::key2col),
    Volume(&SaveScr::safeDoorCol),
    Of(K::Active, &SaveScr::paintPart),
    Of(K::WorldRotation, &SaveScr::Obj15Up),
    Of(K::Active, &SaveScr::body1),
    Of(K::Active, &SaveScr::body2),
    Of(K::Active, &SaveScr::body3),
    Of(K::Active, &SaveScr::body4),
    Of(K::Active, &SaveScr::body5),
    Of(K::Active, &SaveScr::body6),
    Of(K::ScreamerOnce, &SaveScr::trigg1),
};

// On the third floor the last door's lock travels in the general save.
const std::array<SnapshotSlot, 22> kFloor3 = {
    DH_DOORS(K::LastDoor),
    Of(K::Active, &SaveScr::batt1),
    Of(K::Active, &SaveScr::batt2),
    Of(K::Active, &SaveScr::batt3),
    Of(K::Active, &SaveScr::trigg1),
    Of(K::Active, &SaveScr::note1),
    Of(K::Active, &SaveScr::note2),
    Of(K::Active, &SaveScr::key1),
    Of(K::Active, &SaveScr::bookObj),
    Of(K::Active, &SaveScr::paintPart),
    Volume(&SaveScr::key1col),
    Volume(&SaveScr::pin1T),
};

#undef DH_DOORS

// Not for Enabled slots, whose object pointer is null.
GameObject& ObjectOf(const SaveScr& save, const SnapshotSlot& slot) { return (save.*slot.object).Get(); }

// The record class each kind is written as.
template <class F>
auto WithRecordType(K kind, F&& f) {
    // The value handed to f is empty and serves only to carry the type. The kinds that break out
    // are single flags and share Object, as would a kind added without a case.
    switch (kind) {
        case K::Door:
        case K::LastDoor:
        case K::PaintOpen:
        case K::ShelfOpen:
        case K::SafeOpen: return f(DoorState{});
        case K::WorldPosition: return f(Position{});
        case K::WorldRotation: return f(Rotation{});
        case K::Active:
        case K::Enabled:
        case K::PaintFull:
        case K::ScreamerOnce: break;
    }
    return f(Object{});
}

}  // namespace

// Another scene gets an empty span, so a loop over the table does nothing there.
std::span<const SnapshotSlot> FloorTable(int scene) {
    switch (scene) {
        case 1: return kFloor1;
        case 2: return kFloor2;
        case 3: return kFloor3;
        default: return {};
    }
}

// Scenes count from 1 and the file names from 0, so scene 3 takes kFloor[2]. Outside 1 to 3 the
// result is null, which the caller has to check before opening.
const char* FloorFile(int scene) { return scene >= 1 && scene <= 3 ? SaveFiles::kFloor[scene - 1] : nullptr; }

void CaptureSlot(const SaveScr& save, const SnapshotSlot& slot, SaveFileWriter& file) {
    switch (slot.kind) {
        case K::Door:
        case K::LastDoor: {
            const DoorScr& door = ObjectOf(save, slot).Require<DoorScr>();
            file.Write(DoorState{door.open, door.close});
            return;
        }
        // Saves the object's own switch, the one ApplySlot sets back with SetActive.
        case K::Active: file.Write(Object{ObjectOf(save, slot).activeSelf()}); return;
        case K::Enabled: file.Write(Object{(save.*slot.volume)->enabled}); return;
        case K::WorldPosition: {
            Vector3 p = ObjectOf(save, slot).transform.Position();
            file.Write(Position{p.x, p.y, p.z});
            return;
        }
        case K::WorldRotation: {
            Quaternion q = ObjectOf(save, slot).transform.Rotation();
            file.Write(Rotation{q.x, q.y, q.z, q.w});
            return;
        }
        // The painting, shelf and safe borrow the door's record for a single flag; closed is
        // written as false and not looked at when the record is applied.
        case K::PaintOpen: file.Write(DoorState{ObjectOf(save, slot).Require<PaintScr>().open, false}); return;
        case K::ShelfOpen: file.Write(DoorState{ObjectOf(save, slot).Require<BookShelfScr>().open, false}); return;
        case K::SafeOpen: file.Write(DoorState{ObjectOf(save, slot).Require<PinSafeboxScr>().open, false}); return;
        case K::PaintFull: file.Write(Object{ObjectOf(save, slot).Require<PaintTriggerScr1>().full}); return;
        case K::ScreamerOnce: file.Write(Object{ObjectOf(save, slot).Require<DoorScreamerScr>().once}); return;
    }
}

// A record that cannot be read comes back as nullopt, leaving it to the caller to stop or go on;
// the scene is not touched here.
std::optional<SnapshotRecord> ReadSlot(const SnapshotSlot& slot, SaveFileReader& file) {
    return WithRecordType(slot.kind, [&](auto type) -> std::optional<SnapshotRecord> {
        if (auto record = file.Read<decltype(type)>()) return SnapshotRecord(*record);
        return std::nullopt;
    });
}

// The record must be of the type ReadSlot yields for this slot, or std::get throws. lastDoorOpened
// and haveBook are taken from save, so the general save has to be loaded into it before the
// floor's slots are applied.
void ApplySlot(SaveScr& save, const SnapshotSlot& slot, const SnapshotRecord& record) {
    switch (slot.kind) {
        case K::Door:
        case K::LastDoor: {
            const auto& state = std::get<DoorState>(record);
            DoorScr& door = ObjectOf(save, slot).Require<DoorScr>();
            // For the last door the file's closed value is passed over: with lastDoorOpened true
            // the door is unlocked even if the record says closed. Whether it stands open still
            // comes from the record.
            door.close = slot.kind == K::LastDoor ? !save.lastDoorOpened : state.closed;
            door.open = state.opened;
            return;
        }
        case K::Active: ObjectOf(save, slot).SetActive(std::get<Object>(record).active); return;
        case K::Enabled: (save.*slot.volume)->enabled = std::get<Object>(record).active; return;
        case K::WorldPosition: {
            // A position that is not a number (an edited or damaged file) would take the object out
            // of the world for good; it stays where the scene put it.
            const auto& p = std::get<Position>(record);
            if (!AllFinite({p.PosX, p.PosY, p.PosZ})) return RefuseValue("position");
            ObjectOf(save, slot).transform.SetPosition({p.PosX, p.PosY, p.PosZ});
            return;
        }
        case K::WorldRotation: {
            const auto& r = std::get<Rotation>(record);
            float length = std::sqrt(r.RotX * r.RotX + r.RotY * r.RotY + r.RotZ * r.RotZ + r.RotW * r.RotW);
            // Both tests are needed: a NaN length compares false with the limit, and four zeros
            // are finite but have no direction to scale.
            if (!AllFinite({r.RotX, r.RotY, r.RotZ, r.RotW}) || length < 1e-3f) return RefuseValue("rotation");
            // Scaling to length 1 keeps the rotation valid when the numbers are off: (0, 0, 0, 2)
            // has length 2 and becomes (0, 0, 0, 1).
            ObjectOf(save, slot).transform.SetRotation(
                Quaternion(r.RotX / length, r.RotY / length, r.RotZ / length, r.RotW / length));
            return;
        }
        case K::PaintOpen: ObjectOf(save, slot).Require<PaintScr>().open = std::get<DoorState>(record).opened; return;
        case K::ShelfOpen: {
            BookShelfScr& shelf = ObjectOf(save, slot).Require<BookShelfScr>();
            shelf.open = std::get<DoorState>(record).opened;
            // Set whether or not the shelf is open, since a player may hold the book without
            // having placed it yet.
            shelf.haveBook = save.haveBook;
            // The book went in before the shelf could open; the save keeps only the shelf.
            if (shelf.open)
                if (BookScr* book = ObjectOf(save, slot).GetComponentInChildren<BookScr>(true)) book->RestorePlaced();
            return;
        }
        case K::SafeOpen: ObjectOf(save, slot).Require<PinSafeboxScr>().open = std::get<DoorState>(record).opened; return;
        case K::PaintFull: ObjectOf(save, slot).Require<PaintTriggerScr1>().full = std::get<Object>(record).active; return;
        // Restoring the flag as true keeps a scare that has already fired from screaming again
        // when the floor is reloaded.
        case K::ScreamerOnce: ObjectOf(save, slot).Require<DoorScreamerScr>().once = std::get<Object>(record).active; return;
    }
}

}  // namespace dh
