#pragma once
// Writing an RGBA8 picture (rows from the top) as a PNG file, for screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace td {

// False, with `error` naming the file, when the size does not match the pixels or the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace td
