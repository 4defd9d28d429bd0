#pragma once
#include <memory>

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

namespace dh {

// The torn painting. With exactly two fragments held, walking up to it raises its prompt; the
// prompt completes the picture. Completing only closes the gate, so the prompt stays up until the
// player walks away.
class PaintTriggerScr1 : public Component {
public:
    Ref<MeshRenderer> paint;       // the painting's surface
    Ref<GameObject> paintButt;     // the painting's prompt
    Ref<GameObject> playerInfo;    // carries the PaintsPartsScr that counts the fragments
    std::shared_ptr<Material> paintNotFull;
    std::shared_ptr<Material> paintFull;
    bool full = false;             // completed; the floor snapshot keeps it

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The prompt's action: the two fragments go into the picture.
    void DeleteParts();
};

}  // namespace dh
