#pragma once
#include <string>

namespace dh {

// A named piece of shared data (a clip, a material, a sprite) that scene fields refer to by name.
struct Asset {
    virtual ~Asset() = default;
    std::string name;
};

}  // namespace dh
