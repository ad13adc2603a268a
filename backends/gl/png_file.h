#pragma once
// Writes RGBA pixels (top row first, as GlRenderer::ReadPixels gives them) to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace td::gl {

// False, with `error` filled, when the size does not match or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace td::gl
