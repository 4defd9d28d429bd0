#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace dh {

// The movable bookshelf of the first floor. With the book in hand the player's walking up raises
// the shelf's prompt; the book placed into it (BookScr) sets `open`, and the shelf then slides
// forward and then sideways, once, with a scrape at the start of each slide. The thresholds are
// world coordinates of the first floor.
class BookShelfScr : public Component {
public:
    Ref<GameObject> bookButton;  // the shelf's prompt: place the book
    bool open = false;           // the shelf slides; the restore puts it back with its position
    bool haveBook = false;       // the player holds the book

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The book pickup's receiver on a floor that has the shelf.
    void GetBook() { haveBook = true; }

private:
    bool once = false;   // the forward slide's sound has started
    bool once2 = false;  // the sideways slide's sound has started
    Ref<AudioSource> aud;
};

}  // namespace dh
