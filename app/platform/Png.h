#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dh {

// RGBA pixels of a frame, top row first.
struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Writes the picture as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const Image8& image);

}  // namespace dh
