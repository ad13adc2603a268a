// PNG encoding with stb_image_write (the implementation comes compiled in Debian's libstb).
#include "backends/stb/png_write.h"

#include <stb_image_write.h>

namespace td {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // The casts come before the multiplication, so a large picture's byte count is not worked out
    // in int. A 2 x 3 picture must bring exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = path + ": no picture to write (" + std::to_string(width) + " x " + std::to_string(height) +
                ", " + std::to_string(rgba.size()) + " bytes)";
        return false;
    }
    // The last argument is the distance between row starts in bytes: rows lie packed, without
    // padding.
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

}  // namespace td
