// The order of the restore: general save, floor snapshot, landing placement; what a missing or
// broken file stops; the reload of the saved scene.
#include <gtest/gtest.h>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"
#include "Scripts/GameScripts/UI/PlayerInfoScr.h"
#include "tests/Scripts/SaveFloors.h"
#include "tests/engine/MathAsserts.h"

namespace dh {
namespace {

constexpr Vector3 kFirstFloorLanding{16.14f, 1.345f, -30.649f};

class SaveRestoreTest : public test::SaveFloorsFixture {
protected:
    // Saves a floor with its first battery taken and five spare batteries, so that the snapshot
    // and the general save each show whether they were applied.
    void SaveChangedFloor(int scene, std::function<void()> more = nullptr) {
        ASSERT_NO_FATAL_FAILURE(EnterFloor(scene));
        FieldObject("batt1").SetActive(false);
        FieldComponent<FlashlightScr>("flashLight").battaries = 5;
        if (more) more();
        Saver().Save();
        ASSERT_EQ(Bytes(SaveFiles::kFloor[scene - 1]).empty(), false);
    }
    bool SnapshotApplied() const { return !FieldObject("batt1").activeSelf(); }
    bool GeneralApplied() const { return FieldComponent<FlashlightScr>("flashLight").battaries == 5; }
    // Enters the floor and gives the player's place right after the restore, before gravity or
    // the joystick have moved him.
    Vector3 EnterAndPlacePlayer(int scene) {
        Vector3 at;
        EnterFloor(scene, [&] { at = FieldObject("player").transform.localPosition; });
        return at;
    }
};

TEST_F(SaveRestoreTest, WithoutAGeneralSaveTheFloorKeepsItsSceneStateEvenWithASnapshot) {
    ASSERT_NO_FATAL_FAILURE(SaveChangedFloor(1));
    ASSERT_TRUE(FileSystem::Delete(SaveFiles::Path(SaveFiles::kGeneral)));
    ASSERT_NO_FATAL_FAILURE(EnterFloor(1));
    EXPECT_FALSE(GeneralApplied());
    EXPECT_FALSE(SnapshotApplied());
    EXPECT_EQ(LogLines("Lvl1 Loaded"), 0);
}

// A floor not saved since the new game (no snapshot, or an empty one) still lands the player and
// uses up the mark; a damaged snapshot leaves the floor, the player and the marks as they were.
TEST_F(SaveRestoreTest, AMissingOrBrokenSnapshotAppliesOnlyTheGeneralSaveAndALandingOnlyWhenNeverSaved) {
    const std::size_t L = kSaveLibraryName.size();
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;  // null: the snapshot is deleted
        bool neverSaved = false;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, true},
        {"zero length", [](auto& bytes) { bytes.clear(); }, true},
        {"cut inside its last record", [](auto& bytes) { bytes.pop_back(); }},
        {"last record of another class", [&](auto& bytes) {
             // The last slot is an Object; a Number of the same size stands in its place.
             bytes.resize(bytes.size() - (54 + L));
             SaveFileWriter number;
             number.Write(Number{1});
             bytes.insert(bytes.end(), number.Bytes().begin(), number.Bytes().end());
         }},
    };
    const Vector3 start = EnterAndPlacePlayer(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Coming back up the stairs from the third floor would move the player to the landing.
        ASSERT_NO_FATAL_FAILURE(SaveChangedFloor(1, [&] {
            Saver().lvl3 = true;
            Saver().lvl1 = false;
        }));
        std::vector<uint8_t> snapshot = Bytes(SaveFiles::kFloor[0]);
        if (c.damage) {
            c.damage(snapshot);
            WriteBytes(SaveFiles::kFloor[0], snapshot);
        } else {
            ASSERT_TRUE(FileSystem::Delete(SaveFiles::Path(SaveFiles::kFloor[0])));
        }
        const int loadedBefore = LogLines("Lvl1 Loaded");
        EXPECT_TRUE(test::Near(EnterAndPlacePlayer(1), c.neverSaved ? kFirstFloorLanding : start));
        EXPECT_TRUE(GeneralApplied());
        EXPECT_FALSE(SnapshotApplied());
        // The general save's marks, swapped by the landing or untouched without one.
        EXPECT_EQ(Saver().lvl3, !c.neverSaved);
        EXPECT_EQ(Saver().lvl1, c.neverSaved);
        EXPECT_EQ(LogLines("Lvl1 Loaded"), loadedBefore);
    }
}

TEST_F(SaveRestoreTest, ABrokenGeneralSaveAppliesNothingAtAll) {
    ASSERT_NO_FATAL_FAILURE(SaveChangedFloor(2));
    std::vector<uint8_t> general = Bytes(SaveFiles::kGeneral);
    general.resize(general.size() - 1);
    WriteBytes(SaveFiles::kGeneral, general);
    ASSERT_NO_FATAL_FAILURE(EnterFloor(2));
    EXPECT_FALSE(GeneralApplied());
    EXPECT_FALSE(SnapshotApplied());
}

TEST_F(SaveRestoreTest, TheLastDoorOnTheThirdFloorTakesItsLockFromTheGeneralSave) {
    for (bool lastDoorOpened : {true, false}) {
        SCOPED_TRACE(lastDoorOpened ? "flag set, record locked" : "flag clear, record unlocked");
        ASSERT_NO_FATAL_FAILURE(SaveChangedFloor(3, [&] {
            FieldComponent<DoorScr>("door5S").close = lastDoorOpened;  // the record says the opposite
            FieldComponent<DoorScr>("door5S").open = true;
            Saver().lastDoorOpened = lastDoorOpened;
        }));
        ASSERT_NO_FATAL_FAILURE(EnterFloor(3));
        EXPECT_TRUE(SnapshotApplied());
        EXPECT_EQ(FieldComponent<DoorScr>("door5S").close, !lastDoorOpened);
        EXPECT_TRUE(FieldComponent<DoorScr>("door5S").open);
    }
}

TEST_F(SaveRestoreTest, TheLandingPlacementMovesThePlayerAndSwapsTheMarks) {
    // Down the stairs of the first floor: the third floor puts the player at the stairs' arrival point.
    ASSERT_NO_FATAL_FAILURE(SaveChangedFloor(3));  // the third floor has a snapshot
    ASSERT_NO_FATAL_FAILURE(SaveChangedFloor(1, [&] {
        Saver().lvl1 = true;
        auto& arrival = FieldComponent<PlayerInfoScr>("playerPos3Fl");
        arrival.tpPosX = 2.25f, arrival.tpPosY = 1.5f, arrival.tpPosZ = -3.75f;
    }));
    EXPECT_TRUE(test::Near(EnterAndPlacePlayer(3), {2.25f, 1.5f, -3.75f}));
    EXPECT_TRUE(Saver().lvl3);
    EXPECT_FALSE(Saver().lvl1);

    // Up the stairs of the third floor: the first floor puts the player at its fixed landing.
    Saver().lvl1 = false;
    Saver().Save();
    EXPECT_TRUE(test::Near(EnterAndPlacePlayer(1), kFirstFloorLanding));
    EXPECT_FALSE(Saver().lvl3);
    EXPECT_TRUE(Saver().lvl1);
}

// The first visit of the third floor after a new game lands at the arrival point and uses the
// mark up, so that a save made during the visit reloads where it was made.
TEST_F(SaveRestoreTest, TheFirstVisitOfTheThirdFloorAfterANewGameLandsAndUsesUpTheMark) {
    ASSERT_NO_FATAL_FAILURE(SaveChangedFloor(1, [&] {
        Saver().lvl1 = true;
        auto& arrival = FieldComponent<PlayerInfoScr>("playerPos3Fl");
        arrival.tpPosX = 2.25f, arrival.tpPosY = 1.5f, arrival.tpPosZ = -3.75f;
    }));
    WriteBytes(SaveFiles::kFloor[2], {});  // as a new game leaves it
    EXPECT_TRUE(test::Near(EnterAndPlacePlayer(3), {2.25f, 1.5f, -3.75f}));
    EXPECT_TRUE(GeneralApplied());
    EXPECT_FALSE(Saver().lvl1);
    EXPECT_TRUE(Saver().lvl3);

    FieldObject("player").transform.SetPosition({4.5f, 1.5f, -6.25f});
    Saver().Save();
    EXPECT_TRUE(test::Near(EnterAndPlacePlayer(3), {4.5f, 1.5f, -6.25f}));
}

TEST_F(SaveRestoreTest, RestartLoadsTheSavedSceneOnlyFromAReadableGeneralSave) {
    ASSERT_NO_FATAL_FAILURE(EnterFloor(1));
    Saver().Restart();
    engine->Frame();
    EXPECT_EQ(engine->CurrentScene().buildIndex, 1) << "no general save: nothing to reload";
    EXPECT_EQ(LogLines("Closed"), 0);

    ASSERT_NO_FATAL_FAILURE(SaveChangedFloor(2));
    const std::vector<uint8_t> general = Bytes(SaveFiles::kGeneral);
    const std::size_t firstSeven = general.size() - 3 * (54 + kSaveLibraryName.size()) -
                                   (67 + kSaveLibraryName.size());  // slots 8 to 10 are Objects, 11 a DoorState
    struct Case {
        const char* name;
        std::size_t keep;
        bool reloads;
    };
    for (const Case& c : {Case{"whole", general.size(), true}, Case{"only the first seven records", firstSeven, true},
                          Case{"cut in the seventh record", firstSeven - 1, false}}) {
        SCOPED_TRACE(c.name);
        WriteBytes(SaveFiles::kGeneral, {general.begin(), general.begin() + static_cast<long>(c.keep)});
        ASSERT_NO_FATAL_FAILURE(EnterFloor(1));
        const int closedBefore = LogLines("Closed");
        Saver().Restart();
        engine->Frame();
        EXPECT_EQ(engine->CurrentScene().buildIndex, c.reloads ? 2 : 1);
        EXPECT_EQ(LogLines("Closed"), closedBefore + (c.reloads ? 1 : 0));
    }
}

}  // namespace
}  // namespace dh
