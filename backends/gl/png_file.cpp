/*
 * Accepts only a buffer of exactly width x height x 4 bytes, because stb_image_write gets a bare
 * pointer and no length to check.
 */
#include "backends/gl/png_file.h"

#include <stb_image_write.h>

namespace td::gl {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "pixels do not match " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    // The last argument is the row stride in bytes: rows follow each other without padding.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace td::gl
