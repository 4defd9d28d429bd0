// Every captured value of each floor goes out in the documented record order and comes back in
// the same place, on the game's own floors with their real components.
#include <gtest/gtest.h>

#include <variant>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"
#include "Scripts/GameScripts/Objects/PaintsPartsScr.h"
#include "Scripts/GameScripts/Objects/PinSafeboxScr.h"
#include "Scripts/GameScripts/Riddles/PaintScr.h"
#include "Scripts/GameScripts/Triggers/BookScr.h"
#include "Scripts/GameScripts/Triggers/BookShelfScr.h"
#include "Scripts/GameScripts/Triggers/DoorScreamerScr.h"
#include "Scripts/GameScripts/Triggers/PaintTriggerScr1.h"
#include "Scripts/GameScripts/UI/NotesUIScr.h"
#include "Scripts/GameScripts/UI/PlayerInfoScr.h"
#include "tests/Scripts/SaveFloors.h"
#include "tests/engine/MathAsserts.h"

namespace dh {
namespace {

// What a slot captures, written out here from the file format rather than taken from the game's
// own table, so that a slot in the wrong place or reading the wrong object shows.
enum class V { Door, LastDoor, Active, Enabled, Pos, Rot, PaintOpen, ShelfOpen, SafeOpen, PaintFull, ScreamerOnce };
// A field may fill two slots with different kinds, as paint2 does with its open flag and its
// position.
struct Slot {
    V kind;
    const char* field;
};

// The eleven slots that open every floor's snapshot: nine doors, then the player's position and
// rotation. The fifth door is a parameter because on floor 3 its lock is restored by another rule.
#define DOORS(fifth)                                                                                         \
    {V::Door, "door1S"}, {V::Door, "door2S"}, {V::Door, "door3S"}, {V::Door, "door4S"}, {fifth, "door5S"},      \
        {V::Door, "door6S"}, {V::Door, "door7S"}, {V::Door, "door8S"}, {V::Door, "door9S"}, {V::Pos, "player"}, \
        {V::Rot, "player"}

// The order is the file's record order, 36 slots in all. It is not uniform: paint2 has its open
// flag before its position, while the shelf and the safe door have theirs after the position or
// rotation.
const std::vector<Slot> kFloor1 = {
    DOORS(V::Door),          {V::Active, "batt1"},   {V::Active, "batt2"},     {V::Active, "batt3"},
    {V::Active, "trigg1"},   {V::Active, "trigg2"},  {V::Pos, "paint1"},       {V::PaintOpen, "paint2"},
    {V::Pos, "paint2"},      {V::Pos, "bookShelfWithoutBook"},                 {V::ShelfOpen, "bookShelfWithoutBook"},
    {V::Rot, "safeDoor"},    {V::SafeOpen, "safeDoor"},                        {V::Enabled, "clockT"},
    {V::Enabled, "pianoT"},  {V::Enabled, "pin1T"},  {V::Enabled, "safeDoorCol"}, {V::Active, "note1"},
    {V::Active, "note2"},    {V::Active, "note3"},   {V::Active, "key1"},      {V::Active, "key2"},
    {V::Active, "key3"},     {V::Enabled, "key1col"}, {V::Enabled, "key2col"}, {V::PaintFull, "paint1F"},
};
// 31 slots. Here trigg1 stands for a screamer's once flag, not for an object's active state as on
// the other two floors.
const std::vector<Slot> kFloor2 = {
    DOORS(V::Door),          {V::Active, "batt1"},     {V::Active, "batt2"},      {V::Active, "batt3"},
    {V::Active, "batt4"},    {V::Enabled, "obj15Col"}, {V::Enabled, "puzzleCol"}, {V::Active, "key1"},
    {V::Active, "key2"},     {V::Enabled, "key1col"},  {V::Enabled, "key2col"},   {V::Enabled, "safeDoorCol"},
    {V::Active, "paintPart"}, {V::Rot, "Obj15Up"},     {V::Active, "body1"},      {V::Active, "body2"},
    {V::Active, "body3"},    {V::Active, "body4"},     {V::Active, "body5"},      {V::Active, "body6"},
    {V::ScreamerOnce, "trigg1"},
};
// 22 slots, with the fifth door marked as the last door.
const std::vector<Slot> kFloor3 = {
    DOORS(V::LastDoor),     {V::Active, "batt1"},   {V::Active, "batt2"},     {V::Active, "batt3"},
    {V::Active, "trigg1"},  {V::Active, "note1"},   {V::Active, "note2"},     {V::Active, "key1"},
    {V::Active, "bookObj"}, {V::Active, "paintPart"}, {V::Enabled, "key1col"}, {V::Enabled, "pin1T"},
};
#undef DOORS

using Value = std::variant<DoorState, Object, Position, Rotation>;

// A slot added to a floor's list changes fixedBytes as well, so the two must be updated together.
struct FloorCase {
    int scene;
    const std::vector<Slot>* slots;
    std::size_t fixedBytes;  // the snapshot is this plus one library name per record
};

// GoogleTest finds this function by its argument type and uses it to name the parameter in
// messages instead of dumping its bytes.
void PrintTo(const FloorCase& c, std::ostream* os) { *os << "scene " << c.scene; }

class FloorSnapshotTest : public test::SaveFloorsFixture, public ::testing::WithParamInterface<FloorCase> {
protected:
    // Turns a slot's live state into the record class that the file holds for it. Used for the
    // starting, the changed and the restored state alike, so the three can be compared.
    Value Read(const Slot& slot) const {
        GameObject& object = FieldObject(slot.field);
        switch (slot.kind) {
            case V::Door:
            case V::LastDoor: {
                const DoorScr& door = object.Require<DoorScr>();
                return DoorState{door.open, door.close};
            }
            case V::Active: return Object{object.activeSelf()};
            case V::Enabled: return Object{object.Require<Collider>().enabled};
            case V::Pos: {
                Vector3 p = object.transform.Position();
                return Position{p.x, p.y, p.z};
            }
            case V::Rot: {
                Quaternion q = object.transform.Rotation();
                return Rotation{q.x, q.y, q.z, q.w};
            }
            // Paint, shelf and safe have only an open flag but are stored in the door record, with
            // the second flag fixed at false.
            case V::PaintOpen: return DoorState{object.Require<PaintScr>().open, false};
            case V::ShelfOpen: return DoorState{object.Require<BookShelfScr>().open, false};
            case V::SafeOpen: return DoorState{object.Require<PinSafeboxScr>().open, false};
            case V::PaintFull: return Object{object.Require<PaintTriggerScr1>().full};
            case V::ScreamerOnce: return Object{object.Require<DoorScreamerScr>().once};
        }
        // Each kind returns from the switch above; this line gives the function a value on the
        // path after it.
        return Object{};
    }

    // Moves the slot's value away from what the scene gave it; `i` keeps the moves apart.
    void Change(const Slot& slot, int i) const {
        GameObject& object = FieldObject(slot.field);
        switch (slot.kind) {
            case V::Door:
            case V::LastDoor: {
                DoorScr& door = object.Require<DoorScr>();
                // Both flags are flipped, so a record that loses either one no longer matches.
                door.open = !door.open;
                door.close = !door.close;
                return;
            }
            case V::Active: object.SetActive(!object.activeSelf()); return;
            case V::Enabled: object.Require<Collider>().enabled = !object.Require<Collider>().enabled; return;
            // The slot's index goes into y: paint1 at index 16 rises by 4 and paint2 at index 18
            // by 4.5. Objects that began at the same height therefore end at different ones.
            case V::Pos: object.transform.SetPosition(object.transform.Position() + Vector3(0.5f, 0.25f * i, -0.75f)); return;
            case V::Rot:
                // The turn is composed with the scene's own rotation, and the index makes each
                // angle differ: the player's at index 10 turns 30 degrees about y, the safe door's
                // at index 21 turns 41.
                object.transform.SetRotation(Quaternion::Euler(5.0f, 20.0f + i, 0) * object.transform.Rotation());
                return;
            case V::PaintOpen: object.Require<PaintScr>().open = !object.Require<PaintScr>().open; return;
            case V::ShelfOpen: object.Require<BookShelfScr>().open = !object.Require<BookShelfScr>().open; return;
            case V::SafeOpen: object.Require<PinSafeboxScr>().open = !object.Require<PinSafeboxScr>().open; return;
            case V::PaintFull: object.Require<PaintTriggerScr1>().full = !object.Require<PaintTriggerScr1>().full; return;
            case V::ScreamerOnce: object.Require<DoorScreamerScr>().once = !object.Require<DoorScreamerScr>().once; return;
        }
    }

    // The general save's values, all away from a floor's start.
    void ChangeGeneral() {
        GameObject& doctor = FieldObject("doctor");
        // Flipped rather than set, so it is a change whatever the scene starts with; the result is
        // kept to compare with after the reload.
        doctorActive = !doctor.activeSelf();
        doctor.SetActive(doctorActive);
        auto& light = FieldComponent<FlashlightScr>("flashLight");
        light.battaries = 3;
        // 47.5 has an exact float form, so both the bytes and the reloaded value can be compared
        // for equality.
        light.battTime = 47.5f;
        light.flashlightOn = !light.flashlightOn;
        flashlightOn = light.flashlightOn;
        auto& notes = FieldComponent<NotesUIScr>("Notes");
        // The pattern 1, 3, 6 reads differently backwards, so notes stored in reverse order would
        // show. The other three are expected to be false from the start.
        notes.ActiveNote1 = notes.ActiveNote3 = notes.ActiveNote6 = true;
        FieldComponent<PaintsPartsScr>("paintPartsInfo").parts = 2;
        auto& landing = FieldComponent<PlayerInfoScr>("playerPos3Fl");
        // Three different coordinates, so swapped axes would show.
        landing.tpPosX = 1.5f, landing.tpPosY = 2.5f, landing.tpPosZ = 3.5f;
        SaveScr& save = Saver();
        save.haveBook = true;
        save.lastDoorOpened = true;
        save.lvl1 = save.lvl3 = false;  // the landing placement has tests of its own
    }
    // The eleven records of the general file in their order. The constants repeat what
    // ChangeGeneral sets, so a change there must be made here and in ExpectGeneralRestored too.
    std::vector<uint8_t> ExpectedGeneral(int scene) const {
        SaveFileWriter file;
        file.Write(Object{doctorActive});
        file.Write(FlashLight{3, 47.5f, flashlightOn});
        file.Write(Number{scene});
        file.Write(NotesStates{true, false, true, false, false, true});
        file.Write(Number{2});
        file.Write(Object{true});
        file.Write(Position{1.5f, 2.5f, 3.5f});
        file.Write(Object{false});
        file.Write(Object{false});
        file.Write(Object{true});
        file.Write(DoorState{false, true});
        return file.Bytes();
    }
    // Looks its objects up again by field, since the ones ChangeGeneral altered belonged to the
    // scene before the reload.
    void ExpectGeneralRestored() const {
        SCOPED_TRACE("general save");
        EXPECT_EQ(FieldObject("doctor").activeSelf(), doctorActive);
        const auto& light = FieldComponent<FlashlightScr>("flashLight");
        EXPECT_EQ(light.battaries, 3);
        EXPECT_EQ(light.battTime, 47.5f);
        EXPECT_EQ(light.flashlightOn, flashlightOn);
        const auto& notes = FieldComponent<NotesUIScr>("Notes");
        EXPECT_EQ((std::vector<bool>{notes.ActiveNote1, notes.ActiveNote2, notes.ActiveNote3, notes.ActiveNote4,
                                     notes.ActiveNote5, notes.ActiveNote6}),
                  (std::vector<bool>{true, false, true, false, false, true}));
        EXPECT_EQ(FieldComponent<PaintsPartsScr>("paintPartsInfo").parts, 2);
        const SaveScr& save = Saver();
        EXPECT_TRUE(save.haveBook);
        EXPECT_TRUE(save.lastDoorOpened);
        EXPECT_FALSE(save.lvl1);
        EXPECT_FALSE(save.lvl3);
    }

    // These two depend on how the scene starts, so they are noted in ChangeGeneral and outlive the
    // floor's reload in the fixture.
    bool doctorActive = false;
    bool flashlightOn = false;
};

// The visit picks the Write overload for the record class that the value currently holds.
void Write(SaveFileWriter& file, const Value& value) {
    std::visit([&](const auto& record) { file.Write(record); }, value);
}

::testing::AssertionResult Same(const Value& a, const Value& b) {
    // Must come first: std::get below throws if the two values hold different classes.
    if (a.index() != b.index()) return ::testing::AssertionFailure() << "different record classes";
    if (auto* p = std::get_if<Position>(&a)) {
        const auto& q = std::get<Position>(b);
        // Positions and rotations are compared with a tolerance, the flag records below exactly.
        return test::Near(Vector3(p->PosX, p->PosY, p->PosZ), Vector3(q.PosX, q.PosY, q.PosZ));
    }
    if (auto* r = std::get_if<Rotation>(&a)) {
        const auto& s = std::get<Rotation>(b);
        return test::Near(Quaternion(r->RotX, r->RotY, r->RotZ, r->RotW), Quaternion(s.RotX, s.RotY, s.RotZ, s.RotW));
    }
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "flags differ";
}

// Enters a floor, changes every slot, saves, checks the bytes, saves again, then enters the floor
// anew and compares what was loaded with what was saved.
TEST_P(FloorSnapshotTest, EveryCapturedValueGoesOutInOrderAndComesBack) {
    const FloorCase& c = GetParam();
    const std::vector<Slot>& slots = *c.slots;
    // Each record carries the library name once, so the expected sizes are a fixed part plus this
    // length times the number of records.
    const std::size_t L = kSaveLibraryName.size();
    // The other floors' snapshots as a new game leaves them, and one of them with a mark.
    const std::vector<uint8_t> mark = {1, 2, 3};
    // From scene 1, floor 2 gets the mark and floor 3 stays empty; from scene 3, floor 2 gets it
    // and floor 1 stays empty; from scene 2 both others are marked. The same condition is used
    // again after the save and must stay equal to this one.
    for (int other = 1; other <= 3; ++other)
        if (other != c.scene) WriteBytes(SaveFiles::kFloor[other - 1], other == 2 || c.scene == 2 ? mark : std::vector<uint8_t>{});

    // A fatal failure inside a helper only leaves that helper; this macro ends the test as well.
    ASSERT_NO_FATAL_FAILURE(EnterFloor(c.scene));
    std::vector<Value> before;
    for (const Slot& slot : slots) before.push_back(Read(slot));
    for (std::size_t i = 0; i < slots.size(); ++i) Change(slots[i], static_cast<int>(i));
    ChangeGeneral();
    std::vector<Value> saved;
    SaveFileWriter expectedSnapshot;
    // Values are read only after all changes are made, so a change that also affects another slot
    // is already part of the expectation.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        saved.push_back(Read(slots[i]));
        // A slot that kept its starting value would look restored even if it had never been saved.
        EXPECT_FALSE(Same(saved[i], before[i])) << "slot " << i + 1 << " (" << slots[i].field << ") did not change";
        Write(expectedSnapshot, saved[i]);
    }

    Saver().Save();
    const char* file = SaveFiles::kFloor[c.scene - 1];
    const std::vector<uint8_t> snapshot = Bytes(file), general = Bytes(SaveFiles::kGeneral),
                               difficulty = Bytes(SaveFiles::kDifficulty);
    // For scene 3 this is 1366 + 22 * L. The size is checked apart from the bytes to tell a
    // missing record from a wrong value.
    EXPECT_EQ(snapshot.size(), c.fixedBytes + slots.size() * L);
    EXPECT_EQ(snapshot, expectedSnapshot.Bytes());
    EXPECT_EQ(general.size(), 753 + 11 * L);
    EXPECT_EQ(general, ExpectedGeneral(c.scene));
    EXPECT_EQ(difficulty.size(), 127 + 2 * L);
    // Counted before the second Save, while exactly one has run.
    EXPECT_EQ(LogLines("save lvl " + std::to_string(c.scene)), 1);
    EXPECT_EQ(LogLines("SAVE"), 1);
    EXPECT_EQ(FieldComponent<Image>("savingInd").color, Color(1, 1, 1, 1));
    for (int other = 1; other <= 3; ++other) {
        if (other == c.scene) continue;
        EXPECT_EQ(Bytes(SaveFiles::kFloor[other - 1]), other == 2 || c.scene == 2 ? mark : std::vector<uint8_t>{})
            << "floor " << other << " was touched";
    }

    // With nothing changed in between, a second save must give identical files, which shows that
    // it replaces the content and does not append to it.
    Saver().Save();
    EXPECT_EQ(Bytes(file), snapshot);
    EXPECT_EQ(Bytes(SaveFiles::kGeneral), general);
    EXPECT_EQ(Bytes(SaveFiles::kDifficulty), difficulty);

    std::vector<Value> restored;
    bool shelfHasBook = false, bookPlaced = false;
    // The values are taken inside the callback, so nothing that runs after it can alter them
    // before they are compared.
    ASSERT_NO_FATAL_FAILURE(EnterFloor(c.scene, [&] {
        for (const Slot& slot : slots) restored.push_back(Read(slot));
        if (c.scene == 1) {
            BookShelfScr& shelf = FieldComponent<BookShelfScr>("bookShelfWithoutBook");
            shelfHasBook = shelf.haveBook;
            // If no book is found, the null check below leaves bookPlaced false and the
            // expectation fails without a crash.
            BookScr* book = shelf.gameObject->GetComponentInChildren<BookScr>(true);
            bookPlaced = book && book->gameObject->activeSelf() && shelf.open;
        }
        ExpectGeneralRestored();
    }));
    // Has to be fatal: had the callback not run, restored would be empty and the loop would read
    // past its end.
    ASSERT_EQ(restored.size(), slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A copy, because the snapshot does not decide everything for floor 3's fifth door: its
        // open flag comes from there, but its closed flag is overruled.
        Value expected = saved[i];
        // The last door's lock comes from the general save's flag, which is set.
        if (slots[i].kind == V::LastDoor) std::get<DoorState>(expected).closed = false;
        EXPECT_TRUE(Same(restored[i], expected)) << "slot " << i + 1 << " (" << slots[i].field << ")";
    }
    if (c.scene == 1) {
        EXPECT_TRUE(shelfHasBook);
        EXPECT_TRUE(bookPlaced) << "the open shelf shows the book that opened it";
    }
    EXPECT_EQ(LogLines("Lvl" + std::to_string(c.scene) + " Loaded"), 1);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(engine->Errors().empty()) << engine->Errors().front();
}

// The last argument names the cases Scene1 to Scene3 in place of bare indexes; such names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Floors, FloorSnapshotTest,
                         ::testing::Values(FloorCase{1, &kFloor1, 2272}, FloorCase{2, &kFloor2, 1888},
                                           FloorCase{3, &kFloor3, 1366}),
                         [](const auto& info) { return "Scene" + std::to_string(info.param.scene); });

}  // namespace
}  // namespace dh
