#pragma once
#include "engine/math/Vector2.h"

namespace dh {

class AdService;
class UiRenderer;

// Draws the offline advertising service's screens over a finished frame, from the same layout
// the taps use: a full-screen interstitial card with its close control once the service offers
// it, the rewarded video's countdown with its close control, and the banner strip and views.
// It reads the service and never changes it.
class AdOverlay {
public:
    // Needs the frame's GL state as the renderer leaves it; does nothing while no ad shows.
    static void Draw(UiRenderer& ui, const AdService& service, Vector2 screen);
};

}  // namespace dh
