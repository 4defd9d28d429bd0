#pragma once
#include "engine/core/Component.h"

namespace dh {

// The volume around the book on the floor where it lies: the player walking up raises the book
// prompt, and the prompt takes the book. Taking it sets the book flag that the general save
// carries to the floor with the shelf; on a floor that has the shelf as well, the prompt also
// invokes BookShelfScr.GetBook.
class BookTrig : public Component {
public:
    Ref<GameObject> bookButt;  // the book prompt
    Ref<GameObject> book;      // the book lying in the world; its volume is this one or under it
    Ref<GameObject> canvas;    // carries the scene's SaveScr

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The book prompt's action. The book's volume goes with the book and raises no leave, so the
    // prompt is hidden here.
    void TakeBook();
};

}  // namespace dh
