/*
 * Writes an RGBA frame as a PNG through stb_image_write, whose implementation is compiled here.
 */
#include "app/platform/Png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace dh {

bool WritePng(const std::string& path, const Image8& image) {
    // stb reads width * height * 4 bytes unchecked, so the buffer must match exactly.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace dh
