#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The player's health. The Doctor's strikes take `damage` off it, at most once per cooldown; it
// grows back by `healSpeed` a second while the flashlight shines and drains in the dark. The two
// difficulty rates live here while a scene runs: the menu's presets write them, the difficulty file
// carries them between scenes. Death is not kept here: the player's sounds watch the value.
class HealthScr : public Component {
public:
    Ref<Slider> healthSlider;
    float health = 100;   // not clamped: it can fall below 0 and climb a little past 100
    float damage = 0;     // health taken by one hit
    float healSpeed = 0;  // health regained per second in the light
    bool noBat = false;   // the player stands in the dark; the flashlight writes it every frame
    Ref<Image> img1;      // tinted dark red while hurt
    Ref<Image> img2;      // white while hurt

    void Update() override;

    // One strike. The Doctor calls it in every frame he is in reach; the cooldown drops the calls
    // in between, so a stream of them lands one hit every two seconds.
    void Damaged();

private:
    Routine CoolDown();
    void ShowHurt(Image& image, Color hurt, float fadeStep) const;

    bool notFull = false;
    bool dmgColdown = false;
};

}  // namespace dh
