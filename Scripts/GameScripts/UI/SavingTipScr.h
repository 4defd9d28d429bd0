#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace dh {

// The saving indicator: it blinks `times` more times, a fade from opaque to clear each, then
// fades once more and stays clear until a save or a scene start makes it opaque again.
class SavingTipScr : public Component {
public:
    Ref<Image> savingImg;
    int times = 0;

    void Update() override;
};

}  // namespace dh
