#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Doctor/BorrowScr.h"
#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/FlashLight/FlashlightScr.h"
#include "Scripts/GameScripts/Menu/PauseScr.h"
#include "Scripts/GameScripts/Notes/NoteScr.h"
#include "Scripts/GameScripts/Objects/15/Obj15Trigger.h"
#include "Scripts/GameScripts/Objects/BattareysScr.h"
#include "Scripts/GameScripts/Objects/PaintPartScr.h"
#include "Scripts/GameScripts/Objects/PaintsPartsScr.h"
#include "Scripts/GameScripts/Objects/PinSafeboxScr.h"
#include "Scripts/GameScripts/Objects/Puzzle/PuzzleTrigger.h"
#include "Scripts/GameScripts/Riddles/PaintScr.h"
#include "Scripts/GameScripts/Riddles/PincodeScr.h"
#include "Scripts/GameScripts/Triggers/BookShelfScr.h"
#include "Scripts/GameScripts/Triggers/BookTrig.h"
#include "Scripts/GameScripts/Triggers/ClockTriggerScr.h"
#include "Scripts/GameScripts/Triggers/DoorScreamerScr.h"
#include "Scripts/GameScripts/Triggers/Floor0TriggerScr.h"
#include "Scripts/GameScripts/Triggers/Floor2TriggerScr.h"
#include "Scripts/GameScripts/Triggers/KeysTriggerScr.h"
#include "Scripts/GameScripts/Triggers/PaintTriggerScr1.h"
#include "Scripts/GameScripts/Triggers/PianoTriggerScr.h"
#include "Scripts/GameScripts/UI/NotesUIScr.h"
#include "Scripts/GameScripts/UI/PlayerInfoScr.h"
#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/GameScripts/UI/SaveRecords.h"
#include "Scripts/GameScripts/UI/SaveScr.h"
#include "Scripts/GameScripts/UI/SavingTipScr.h"
#include "Scripts/Player/HealthScr.h"
#include "Scripts/Player/ScareRoomScr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Button.h"
#include "tests/Scripts/SaveFloors.h"
#include "tests/engine/DevScene.h"

namespace dh {
namespace {

// The game's three floors, loaded by index from the scene catalogue over a fresh data directory.
class FloorScenes : public test::SaveFloorsFixture {
protected:
    void Enter(int floor) {
        ASSERT_TRUE(engine->LoadNow(floor)) << engine->LastLoadError();
        engine->Frame();
    }
    GameObject& Object(const std::string& path) {
        GameObject* o = engine->CurrentScene().Find(path);
        if (!o) throw std::runtime_error("the floor has no object " + path);
        return *o;
    }
    // A prompt or panel control pressed as the player would: it must be showing.
    void Press(const std::string& path) {
        ASSERT_TRUE(Object(path).activeInHierarchy()) << path << " is hidden";
        Object(path).Require<Button>().Press();
    }
    void Show(const std::string& path) { Object(path).SetActive(true); }
    Collider& PlayerBody() { return Object("Player").Require<CharacterController>(); }
    std::vector<uint8_t> FloorFile(int floor) const { return Bytes(SaveFiles::kFloor[floor - 1]); }
    // The engine's error reports and every error line of the debug log ("error: ..."); the ads
    // service's "OnInitializationFinished errors: " with an empty list is no error.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines = engine->Errors();
        for (const std::string& line : engine->log.Lines())
            if (line.starts_with("error")) lines.push_back(line);
        return lines;
    }
};

class EachFloor : public FloorScenes, public ::testing::WithParamInterface<int> {};

// A floor runs on its own without anything going off, and its pause panel saves it: the snapshot
// taken after 300 frames is the one taken at the start, and it reloads cleanly.
TEST_P(EachFloor, RunsUntouchedAndItsPausePanelSavesIt) {
    const int floor = GetParam();
    const std::size_t L = kSaveLibraryName.size();
    const std::size_t snapshotSize[] = {2272 + 36 * L, 1888 + 31 * L, 1366 + 22 * L};
    Enter(floor);
    EXPECT_EQ(engine->CurrentScene().buildIndex, floor);
    // The fall speed keeps growing on the ground, and at some floor heights the body's rest
    // height flickers by one float step for about a second before it settles; two seconds do.
    engine->Frames(120);

    auto saveFromThePausePanel = [&] {
        // Wherever the floor puts its pause button (the real floors keep it in the look area).
        Press(Object("Canvas/Pause").Require<PauseScr>().pauseButt->Path());
        Press("Canvas/Pause/ResumeButton/SaveButton");
        Press("Canvas/Pause/ResumeButton");
        EXPECT_FALSE(Object("Canvas/Pause/ResumeButton/SaveButton").activeInHierarchy());
        return FloorFile(floor);
    };
    const std::vector<uint8_t> atStart = saveFromThePausePanel();
    EXPECT_EQ(atStart.size(), snapshotSize[floor - 1]);
    engine->Frames(300);
    EXPECT_EQ(saveFromThePausePanel(), atStart);
    EXPECT_FALSE(Object("Doctor").activeSelf());
    // No prompt came up: the player starts clear of every volume.
    for (const Transform* child : Object("Canvas/Buttons").transform.Children()) {
        const GameObject& prompt = *child->gameObject;
        if (prompt.name != "FlashLightButton") {
            EXPECT_FALSE(prompt.activeSelf()) << prompt.name;
        }
    }
    // The flashlight shines from the start, so the dark has taken no health either.
    EXPECT_GE(Object("Player").Require<HealthScr>().health, 100);

    Saver().LoadLevel();
    engine->Frames(2);
    EXPECT_EQ(engine->CurrentScene().buildIndex, floor);
    EXPECT_EQ(LogLines("Lvl" + std::to_string(floor) + " Loaded"), 1);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Floors, EachFloor, ::testing::Values(1, 2, 3));

using Check = bool (*)(const GameObject&);
template <class... T>
bool Has(const GameObject& o) {
    return (... && (o.GetComponent<T>() != nullptr));
}
// A trigger volume that belongs to the trigger component T on the same object.
template <class T>
bool VolumeOf(const GameObject& o) {
    const Collider* volume = o.GetComponent<Collider>();
    return volume && volume->isTrigger && o.GetComponent<T>();
}
// Any trigger volume: a slot that only switches a volume, on a floor with nothing else to keep there.
bool AnyVolume(const GameObject& o) {
    const Collider* volume = o.GetComponent<Collider>();
    return volume && volume->isTrigger;
}
bool AnyObject(const GameObject&) { return true; }

using Fields = std::vector<std::pair<std::string, Check>>;

// What each floor's snapshot and the general save read from the save controller's references.
Fields FieldsOf(int floor) {
    Fields f = {{"player", Has<CharacterController, HealthScr>}, {"flashLight", Has<FlashlightScr>},
                {"doctor", Has<BorrowScr>},
                {"Notes", Has<NotesUIScr>},
                {"paintPartsInfo", Has<PaintsPartsScr>},
                {"playerPos3Fl", Has<PlayerInfoScr>},
                {"playerHealth", Has<HealthScr>},
                {"savingInd", Has<Image, SavingTipScr>}};
    for (int i = 1; i <= 9; ++i) f.push_back({"door" + std::to_string(i) + "S", Has<DoorScr>});
    const Fields perFloor[] = {
        {{"batt1", Has<BattareysScr>}, {"batt2", Has<BattareysScr>}, {"batt3", Has<BattareysScr>},
         {"trigg1", AnyObject}, {"trigg2", AnyObject}, {"paint1", AnyObject}, {"paint2", Has<PaintScr>},
         {"bookShelfWithoutBook", Has<BookShelfScr>}, {"safeDoor", Has<PinSafeboxScr>},
         {"clockT", VolumeOf<ClockTriggerScr>}, {"pianoT", VolumeOf<PianoTriggerScr>}, {"pin1T", AnyVolume},
         {"safeDoorCol", VolumeOf<PinSafeboxScr>}, {"note1", Has<NoteScr>}, {"note2", Has<NoteScr>},
         {"note3", Has<NoteScr>}, {"key1", Has<KeysTriggerScr>}, {"key2", Has<KeysTriggerScr>},
         {"key3", Has<KeysTriggerScr>}, {"key1col", VolumeOf<KeysTriggerScr>}, {"key2col", VolumeOf<KeysTriggerScr>},
         {"paint1F", Has<PaintTriggerScr1>}},
        {{"batt1", Has<BattareysScr>}, {"batt2", Has<BattareysScr>}, {"batt3", Has<BattareysScr>},
         {"batt4", Has<BattareysScr>}, {"obj15Col", VolumeOf<Obj15Trigger>}, {"puzzleCol", VolumeOf<PuzzleTrigger>},
         {"key1", Has<KeysTriggerScr>}, {"key2", Has<KeysTriggerScr>}, {"key1col", VolumeOf<KeysTriggerScr>},
         // No safe upstairs: the slot records the nursery's whispering volume, never switched.
         {"key2col", VolumeOf<KeysTriggerScr>}, {"safeDoorCol", VolumeOf<ScareRoomScr>},
         {"paintPart", Has<PaintPartScr>}, {"Obj15Up", AnyObject}, {"body1", AnyObject}, {"body2", AnyObject},
         {"body3", AnyObject}, {"body4", AnyObject}, {"body5", AnyObject}, {"body6", AnyObject},
         {"trigg1", Has<DoorScreamerScr>}},
        {{"batt1", Has<BattareysScr>}, {"batt2", Has<BattareysScr>}, {"batt3", Has<BattareysScr>},
         {"trigg1", AnyObject}, {"note1", Has<NoteScr>}, {"note2", Has<NoteScr>}, {"key1", Has<KeysTriggerScr>},
         {"bookObj", Has<BookTrig>}, {"paintPart", Has<PaintPartScr>}, {"key1col", VolumeOf<KeysTriggerScr>},
         {"pin1T", VolumeOf<PincodeScr>}},
    };
    f.insert(f.end(), perFloor[floor - 1].begin(), perFloor[floor - 1].end());
    return f;
}

TEST_P(EachFloor, EverySavedReferenceCarriesWhatItsRecordReads) {
    const int floor = GetParam();
    Enter(floor);
    const nlohmann::json fields = test::SaveScrFields(nlohmann::json::parse(std::ifstream(engine->SceneFile(floor)))["objects"]);
    ASSERT_TRUE(fields.is_object());
    for (const auto& [field, check] : FieldsOf(floor)) {
        SCOPED_TRACE("SaveScr." + field);
        ASSERT_TRUE(fields.contains(field));
        const GameObject* object = engine->CurrentScene().Find(fields[field].get<std::string>());
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(check(*object)) << object->Path();
    }
    // The restore moves the player by world and local position alike, so he stands at the top.
    EXPECT_EQ(Object("Player").tag, "Player");
    EXPECT_EQ(Object("Player").transform.Parent(), nullptr);
    EXPECT_EQ(Object("Doctor").tag, "Doctor");
}

// Each staircase and the exit raise a prompt that loads the floor they lead to; the restart
// control goes back to the saved floor, or to the first one before anything was saved.
TEST_F(FloorScenes, StairsExitAndRestartLoadTheirScenes) {
    struct Case {
        int floor;
        std::string control;
        int loads;
    };
    const Case cases[] = {
        // First, before anything is saved: the stairs save before they load.
        {2, "Canvas/RestartButton", 1},
        {1, "Canvas/Buttons/StairsUpButton", 2}, {1, "Canvas/Buttons/StairsDownButton", 3},
        {2, "Canvas/Buttons/StairsDownButton", 1}, {3, "Canvas/Buttons/StairsUpButton", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control + " on floor " + std::to_string(c.floor));
        Enter(c.floor);
        Show(c.control);
        Press(c.control);
        engine->Frame();
        EXPECT_EQ(engine->CurrentScene().buildIndex, c.loads);
    }
    // The exit control, on the fixture floor that keeps one beside its stairs.
    ASSERT_TRUE(engine->LoadFileNow(test::DevFile("save_floor2.json"), 2)) << engine->LastLoadError();
    engine->Frame();
    Show("Canvas/Buttons/EndButton");
    Press("Canvas/Buttons/EndButton");
    engine->Frame();
    EXPECT_EQ(engine->CurrentScene().buildIndex, 4);
    Enter(2);
    Saver().Save();
    Show("Canvas/RestartButton");
    Press("Canvas/RestartButton");
    engine->Frame();
    EXPECT_EQ(engine->CurrentScene().buildIndex, 2);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// Down from floor 1 to floor 3 and back up, each time saved on the landing: the player arrives
// where the stairs say and stays standing on the floor there.
TEST_F(FloorScenes, TheStairsLandThePlayerOnTheOtherFloorsGround) {
    // The landing is the capsule's centre, 0.01 above where it comes to rest on the floor there.
    auto standsAt = [&](float x, float y, float z) {
        engine->Frames(60);
        const Vector3 p = Object("Player").transform.Position();
        EXPECT_NEAR(p.x, x, 1e-3);
        EXPECT_NEAR(p.y, y - 0.01f, 0.02);
        EXPECT_NEAR(p.z, z, 1e-3);
    };
    // Both floors have a snapshot, so that the restore reaches the landing step.
    Enter(1);
    Saver().Save();
    Enter(3);
    Object("World/StairsUp").Require<Floor2TriggerScr>().OnTriggerEnter(PlayerBody());
    Saver().Save();
    Press("Canvas/Buttons/StairsUpButton");
    engine->Frame();
    ASSERT_EQ(engine->CurrentScene().buildIndex, 1);
    standsAt(16.14f, 1.345f, -30.649f);

    auto& stairs = Object("World/StairsDown").Require<Floor0TriggerScr>();
    stairs.OnTriggerEnter(PlayerBody());
    const float arrivalX = stairs.PosX1, arrivalY = stairs.PosY1, arrivalZ = stairs.PosZ1;
    Saver().Save();
    Press("Canvas/Buttons/StairsDownButton");
    engine->Frame();
    ASSERT_EQ(engine->CurrentScene().buildIndex, 3);
    standsAt(arrivalX, arrivalY, arrivalZ);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace dh
