// Image decoding with stb_image: any format it reads (PNG for our assets) becomes RGBA8.
#include <stb_image.h>

#include <climits>
#include <cstring>

#include "platform/rendering.h"

namespace td {

bool Texture2D::LoadImage(const std::vector<uint8_t>& encoded, std::string* error) {
    // stb_image takes the length as an int, so a longer buffer is refused before the cast below
    // could change its value.
    if (encoded.empty() || encoded.size() > static_cast<size_t>(INT_MAX)) {
        if (error) *error = encoded.empty() ? "no image data" : "image data too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    stbi_uc* data =
        stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
        return false;
    }
    width = w;
    height = h;
    // The pixels are copied before stb's buffer is freed. A failed decode returns earlier and
    // leaves the previous picture untouched.
    pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace td
