#pragma once
#include <set>
#include <string>
#include <vector>

#include "app/console/SceneCheck.h"

namespace dh {

class GameObject;
class Scene;

// The objects each component of a scene names in its fields (its button wiring included).
using ObjectLinks = std::vector<std::set<const GameObject*>>;

// The phone layout rules of a screen, as warnings: every button at least 9 mm tall on a 6-inch
// phone (130 of the 1080 reference pixels), its label inside its plate (a label widens the touch
// area), clear of the notch margins (90 px left and right, 60 px at the top), and no button under
// another that can show at the same time. A button shown from the start and one in a panel count
// as apart when some component names both sides (the script that opens the panel and hides the
// other, as a riddle hides the prompts and the light toggle).
void CheckLayout(const Scene& scene, const ObjectLinks& links, const std::string& file, std::vector<SceneIssue>& issues);

}  // namespace dh
