/*
 * Keeps three sliders and two toggle labels in step with the stored options. Show copies the
 * options out and remembers each slider's value in `shown`; Update compares against that, which
 * tells a drag from the panel's own writes. A drag sets its option in the same frame but only
 * raises unsaved_, and the save follows on the first still frame, in Close or in OnDestroy.
 */
#include "Scripts/GameScripts/UI/SettingsPanelScr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

std::string Labelled(const char* name, bool on) { return std::string(name) + (on ? ": On" : ": Off"); }

}  // namespace

void SettingsPanelScr::Start() {
    // The ranges are the options' own, whatever the scene's sliders say.
    for (Binding& b : bindings_) {
        if (Slider* s = b.slider->TryGet()) {
            s->minValue = b.option->minValue;
            s->maxValue = b.option->maxValue;
            s->wholeNumbers = false;
        }
    }
    Show();
}

void SettingsPanelScr::Show() {
    for (Binding& b : bindings_) {
        b.shown = Options::Get(*b.option);
        if (Slider* s = b.slider->TryGet()) s->SetValue(b.shown);
    }
    if (Text* t = invertLabel.TryGet()) t->text = Labelled("Invert look", Options::IsOn(PlayerOptions::kInvertLook));
    if (Text* t = captionsLabel.TryGet()) t->text = Labelled("Captions", Options::IsOn(PlayerOptions::kCaptions));
}

void SettingsPanelScr::Update() {
    bool moved = false;
    for (Binding& b : bindings_) {
        Slider* s = b.slider->TryGet();
        // `shown` is the value last exchanged with the option: with 0.5 shown and the slider at
        // 0.7, 0.7 is stored once and the next frame finds them equal.
        if (!s || s->value == b.shown) continue;
        Options::Set(*b.option, s->value);
        b.shown = s->value;
        moved = true;
    }
    // In force at once; written when the slider comes to rest, not in every frame of a drag.
    if (moved) {
        unsaved_ = true;
    } else if (unsaved_) {
        // Resting in the middle of a drag saves too; the next move raises the flag again.
        Options::Save();
        unsaved_ = false;
    }
}

void SettingsPanelScr::OnDestroy() {
    // A panel destroyed in mid-drag gets no still frame, so its last value is written here.
    if (unsaved_) Options::Save();
}

void SettingsPanelScr::Open() {
    // A second Open would clear hidden_ and find everything below already inactive, leaving Close
    // nothing to bring back.
    if (gameObject->activeSelf()) return;
    hidden_.clear();
    for (Ref<GameObject>& o : hideWhileOpen) {
        GameObject* below = o.TryGet();
        if (!below || !below->activeSelf()) continue;
        below->SetActive(false);
        hidden_.push_back(below);
    }
    gameObject->SetActive(true);
    Show();
}

void SettingsPanelScr::Close() {
    gameObject->SetActive(false);
    for (Ref<GameObject>& o : hidden_)
        if (GameObject* below = o.TryGet()) below->SetActive(true);
    hidden_.clear();
    if (unsaved_) {
        Options::Save();
        unsaved_ = false;
    }
}

void SettingsPanelScr::ToggleInvertLook() {
    Options::Set(PlayerOptions::kInvertLook, Options::IsOn(PlayerOptions::kInvertLook) ? 0.0f : 1.0f);
    Options::Save();
    Show();
}

void SettingsPanelScr::ToggleCaptions() {
    Options::Set(PlayerOptions::kCaptions, Options::IsOn(PlayerOptions::kCaptions) ? 0.0f : 1.0f);
    Options::Save();
    Show();
}

void SettingsPanelScr::ResetDefaults() {
    // This changes the stored options; Show must follow so that sliders, labels and `shown` agree
    // with them.
    PlayerOptions::ResetPanel(Engine::Current().Prefs());
    Show();
}

const ComponentType<SettingsPanelScr> settingsPanelScrType{
    "SettingsPanelScr",
    {Field("volumeSlider", &SettingsPanelScr::volumeSlider), Field("gammaSlider", &SettingsPanelScr::gammaSlider),
     Field("sensitivitySlider", &SettingsPanelScr::sensitivitySlider),
     Field("invertLabel", &SettingsPanelScr::invertLabel), Field("captionsLabel", &SettingsPanelScr::captionsLabel),
     Field("hideWhileOpen", &SettingsPanelScr::hideWhileOpen)},
    {Operation("Open", &SettingsPanelScr::Open), Operation("Close", &SettingsPanelScr::Close),
     Operation("ToggleInvertLook", &SettingsPanelScr::ToggleInvertLook),
     Operation("ToggleCaptions", &SettingsPanelScr::ToggleCaptions),
     Operation("ResetDefaults", &SettingsPanelScr::ResetDefaults)}};

}  // namespace dh
