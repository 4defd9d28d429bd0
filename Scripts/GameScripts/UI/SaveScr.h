#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "Scripts/GameScripts/UI/TipsScr.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Widgets.h"

namespace dh {

class SaveFileWriter;

// The scene's save controller, on the object the other components know as `canvas`. It writes
// the floor snapshot, the general save and the difficulty file when the scene's save point asks,
// restores them when the scene starts, and carries the progress flags that travel between floors
// in the general save. Each floor wires only the references its own snapshot uses.
class SaveScr : public Component {
public:
    Ref<GameObject> player;      // the player's body; its place and facing are saved
    Ref<GameObject> flashLight;  // carries the FlashlightScr
    Ref<GameObject> doctor;      // the pursuer; whether he is about is saved
    Ref<GameObject> door1S, door2S, door3S, door4S, door5S, door6S, door7S, door8S, door9S;
    Ref<GameObject> batt1, batt2, batt3, batt4;
    Ref<GameObject> trigg1, trigg2;  // scare triggers; on the second floor trigg1 is the door screamer
    Ref<GameObject> paint1, paint2;  // paint2 carries the clock riddle's PaintScr
    Ref<GameObject> note1, note2, note3;
    Ref<GameObject> Notes;  // carries the NotesUIScr
    Ref<GameObject> key1, key2, key3;
    Ref<GameObject> paintPart;             // a painting-fragment pickup
    Ref<GameObject> paintPartsInfo;        // carries the PaintsPartsScr
    Ref<GameObject> bookShelfWithoutBook;  // carries the BookShelfScr
    Ref<GameObject> safeDoor;              // carries the PinSafeboxScr
    Ref<GameObject> Obj15Up;               // the fifteen puzzle's lid
    Ref<GameObject> body1, body2, body3, body4, body5, body6;
    Ref<GameObject> bookObj;
    Ref<GameObject> playerPos3Fl;  // carries the PlayerInfoScr with the arrival point on the third floor
    Ref<GameObject> paint1F;       // carries the PaintTriggerScr1
    Ref<GameObject> playerHealth;  // carries the HealthScr whose rates the difficulty file holds
    Ref<Collider> clockT, pianoT, pin1T, obj15Col, puzzleCol, key1col, key2col, safeDoorCol;
    Ref<Image> savingInd;  // the saving indicator
    Ref<TipsScr> storageTip;  // optional: tells the player a save the storage refused

    bool lastDoorOpened = false;
    bool haveBook = false;
    bool lvl3 = false;
    bool lvl1 = false;

    // Difficulty file, then on every scene but the menu the saving indicator and the restore.
    void Start() override;

    // The current floor's snapshot, the general save, then the difficulty file. A file that cannot
    // be written ends the save there; each file is replaced whole or left as it was.
    void Save();
    // The restore: the general save, this floor's snapshot, then the arrival placement. Each file
    // is read to its end before anything of it is applied, so a broken file applies nothing.
    void Load();
    // Loads the scene the general save was made on; nothing without a readable general save.
    void LoadLevel();
    void Restart() { LoadLevel(); }

    // Writes the difficulty file from the rates of the health component on playerHealth.
    void SaveDifficulty() { WriteDifficulty(); }
    // The difficulty file's records, from the rates of that health component.
    SaveFileWriter DifficultyRecords() const;
    // Applies the difficulty file to that health component; a missing or unreadable file leaves
    // the rates as the scene set them.
    void LoadDifficulty();
    void GetBook() { haveBook = true; }
    void OpenLastDoor() { lastDoorOpened = true; }

private:
    FileResult WriteDifficulty();
    SaveFileWriter CaptureGeneral() const;
};

// Shows why the storage refused a save or a new game on the given tip, when the scene has one.
void ShowStorageTip(const Ref<TipsScr>& tip, FileError error);

}  // namespace dh
