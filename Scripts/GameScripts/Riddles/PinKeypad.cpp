#include "Scripts/GameScripts/Riddles/PinKeypad.h"

#include "Scripts/GameScripts/Triggers/PromptBodies.h"
#include "engine/core/GameObject.h"

namespace dh {

void PinKeypad::Start() {
    aud = GetComponent<AudioSource>();
    aud.SetFieldName("aud");
}

// Every body counts, the Doctor too: whoever walks in or out wipes what was typed.
void PinKeypad::OnTriggerEnter(Collider& other) {
    if (!prompt::Any(other)) return;
    numCount = 0;
    pincodeButt->SetActive(true);
    pin->text.clear();
}

void PinKeypad::OnTriggerExit(Collider& other) {
    if (!prompt::Any(other)) return;
    pin->text.clear();
    numCount = 0;
    pincodeOn = true;
    pincode->SetActive(false);
    pincodeButt->SetActive(false);
}

void PinKeypad::ChangePincodeState() {
    pincodeOn = !pincodeOn;
    pincode->SetActive(!pincodeOn);
}

// A fifth key is swallowed silently, so the display never holds more than a code's length.
void PinKeypad::AddNum(std::string num) {
    if (numCount >= kMaxDigits) return;
    Sound(click);
    pin->text += num;
    ++numCount;
}

void PinKeypad::ClearPass() {
    Sound(click);
    numCount = 0;
    pin->text.clear();
}

// A wrong code leaves the keypad, the display and the count as they are.
void PinKeypad::CheckPass() {
    if (pin->text != pass) {
        Sound(wrong);
        return;
    }
    Sound(correct);
    Open();
}

void PinKeypad::Sound(const std::shared_ptr<AudioClip>& clip) {
    aud->clip = clip;
    aud->Play();
}

}  // namespace dh
