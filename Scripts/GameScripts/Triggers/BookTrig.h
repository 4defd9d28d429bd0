#pragma once
#include "engine/core/Component.h"

namespace dh {

// The volume around the book: the player walking up raises the book prompt. What the prompt does
// (taking the book for the bookshelf) belongs to the books and paintings, not to this volume.
class BookTrig : public Component {
public:
    Ref<GameObject> bookButt;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace dh
