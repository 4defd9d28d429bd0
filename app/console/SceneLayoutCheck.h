#pragma once
#include <string>
#include <vector>

#include "app/console/SceneCheck.h"

namespace dh {

class Scene;

// The phone layout rules of a screen, as warnings: every button at least 9 mm tall on a 6-inch
// phone (130 of the 1080 reference pixels), its label inside its plate (a label widens the touch
// area), clear of the notch margins (90 px left and right, 60 px at the top), and no button under
// another that can show at the same time.
void CheckLayout(const Scene& scene, const std::string& file, std::vector<SceneIssue>& issues);

}  // namespace dh
