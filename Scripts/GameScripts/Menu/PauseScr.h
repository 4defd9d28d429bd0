#pragma once
#include "engine/core/Component.h"

namespace dh {

// The pause panel: freezes game time and mutes the sound while the play controls are hidden.
class PauseScr : public Component {
public:
    Ref<GameObject> pauseButt;
    Ref<GameObject> resumeButt;
    Ref<GameObject> exitButton;
    Ref<GameObject> controlls;
    Ref<GameObject> buttons;
    Ref<GameObject> info;
    Ref<GameObject> objects;

    void Pause();
    void Resume();
    // Pauses a running game and resumes a paused one.
    void ChangeState();
    // Back to the menu with time and sound restored: both are global and would stay off there.
    void Exit();
    // A lost window focus or the pause key: the same as the pause button.
    void OnApplicationPause() override {
        if (!paused) Pause();
    }

private:
    bool paused = false;
};

}  // namespace dh
