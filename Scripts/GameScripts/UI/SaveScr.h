#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The scene's save controller, on the object the other components know as `canvas`. It applies
// the difficulty file when the scene starts and carries the progress flags that travel between
// floors in the general save.
class SaveScr : public Component {
public:
    Ref<GameObject> playerHealth;  // carries the HealthScr whose rates the difficulty file holds
    Ref<Image> savingInd;          // the saving indicator

    bool lastDoorOpened = false;
    bool haveBook = false;
    bool lvl3 = false;
    bool lvl1 = false;

    void Start() override;

    // Writes the difficulty file from the rates of the health component on playerHealth.
    void SaveDifficulty();
    // Applies the difficulty file to that health component; a missing or unreadable file leaves
    // the rates as the scene set them.
    void LoadDifficulty();
    void GetBook() { haveBook = true; }
    void OpenLastDoor() { lastDoorOpened = true; }
};

}  // namespace dh
