#pragma once
// GPU textures for material textures (Texture2D, by instance id) and for sprite pictures (by
// the pixel buffer, which several sprites of one sheet share). A texture is uploaded on first
// use and again when its size or pixel buffer changes; unused ones are dropped after a while.
// Rows are uploaded as stored (top row first), so texture coordinate t = 0 is the top row.
#include "backends/gl/gl_api.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rendering.h"
#include "platform/sprite.h"

namespace td::gl {

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache() { Release(); }

    void Init();  // makes the built-in textures
    // 0 when the texture has no pixels.
    GLuint Get(const Texture2D& texture, int64_t frame);
    // The white texture when the sprite has no usable pixels.
    GLuint Get(const Sprite& sprite, int64_t frame);
    GLuint white() const { return white_; }
    GLuint disc() const { return disc_; }  // a soft round spot, for particles
    void Sweep(int64_t frame, int64_t unusedFrames = 600);
    void Release();

private:
    struct Entry {
        GLuint id = 0;
        int width = 0, height = 0;
        const void* data = nullptr;
        std::weak_ptr<const std::vector<uint8_t>> owner;
        int64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, Entry> textures_;
    std::unordered_map<const void*, Entry> sprites_;
    GLuint white_ = 0, disc_ = 0;
};

// Uploads RGBA8 pixels into a new texture with linear filtering and mipmaps.
GLuint MakeTexture(int width, int height, const uint8_t* rgba, bool repeat);

}  // namespace td::gl
