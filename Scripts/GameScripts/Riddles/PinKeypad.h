#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The keypad of a code lock, shared by the door lock and the safe. Any body in the lock's volume
// raises the prompt, which opens and closes the keypad; up to four keys are typed into the display,
// whose text is the input. A match opens the lock for good; a mismatch only sounds wrong and
// leaves the input for the player to clear. Walking away closes the keypad and drops the input.
class PinKeypad : public Component {
public:
    static constexpr int kMaxDigits = 4;

    Ref<GameObject> pincodeButt;  // the lock's prompt
    Ref<GameObject> pincode;      // the keypad panel
    Ref<Text> pin;                // the display; its text is what was typed
    // True: the next press of the prompt shows the keypad. Scenes are expected to start it true.
    bool pincodeOn = true;
    std::string pass;  // the code; more than four characters can never be typed
    std::shared_ptr<AudioClip> wrong;
    std::shared_ptr<AudioClip> correct;
    std::shared_ptr<AudioClip> click;
    Ref<Collider> pinCol;  // the lock's volume, switched off once it is open

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void ChangePincodeState();
    void AddNum(std::string num);
    void ClearPass();
    void CheckPass();

protected:
    // What a matching code opens, after the correct sound.
    virtual void Open() = 0;
    void Sound(const std::shared_ptr<AudioClip>& clip);

    Ref<AudioSource> aud;  // the source on the lock's own object

private:
    int numCount = 0;  // keys typed since the input was last cleared
};

}  // namespace dh
