#pragma once
#include <string>
#include <vector>

#include "tools/kit/Kit.h"

namespace dh::kit {

// One object of the scene being built: its own keys (without "children"), its children, and
// where it came from, so that an error found after the expansion still names the prefab and
// the instance that made it.
struct Node {
    Json object = Json::object();
    std::vector<Node> children;
    std::string origin;  // "" for an object written in the source, else "prefab door (instance World/Doors/Door4)"

    std::string Name() const { return object.value("name", std::string()); }
};

// The house's shell from a source's "plan": the children of World/Structure.
std::vector<Node> BuildPlan(const Json& plan, const std::string& sourceName);

}  // namespace dh::kit
