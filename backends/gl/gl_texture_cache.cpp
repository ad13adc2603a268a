/*
 * Maps CPU pixel buffers to GL textures and hands out their names for drawing. Both Get overloads
 * check that the buffer is large enough, upload again if the remembered entry no longer matches,
 * and stamp it with the frame, which Sweep later compares. The cache keeps ownership of every name
 * it returns, and a later Get, Sweep or Release may delete it. Init must run first for the white
 * and disc textures to exist.
 */
#include "backends/gl/gl_texture_cache.h"

#include <algorithm>
#include <cmath>

namespace td::gl {

// The caller owns the returned name. The new texture stays bound on the active unit, replacing
// what was bound there.
GLuint MakeTexture(int width, int height, const uint8_t* rgba, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

void TextureCache::Init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, true);
    constexpr int kDisc = 32;
    // Every byte starts at 255, so the colour stays white and the loop writes only alpha.
    std::vector<uint8_t> disc(kDisc * kDisc * 4, 255);
    for (int y = 0; y < kDisc; ++y) {
        for (int x = 0; x < kDisc; ++x) {
            // Samples at pixel centres, mapped to -1..1: column 0 gives -0.96875 and column 31
            // gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / kDisc * 2.f - 1.f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDisc * 2.f - 1.f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Opaque out to radius 0.75, then fading to nothing at 1. At 0.9 alpha is 0.4, stored
            // as 102.
            const float a = std::clamp((1.f - r) * 4.f, 0.f, 1.f);
            disc[static_cast<size_t>((y * kDisc + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(a * 255.f));
        }
    }
    disc_ = MakeTexture(kDisc, kDisc, disc.data(), false);
}

GLuint TextureCache::Get(const Texture2D& texture, int64_t frame) {
    // Negative sizes count as zero, and widening before the multiplication avoids int overflow. A
    // 2x2 texture needs 16 bytes; a longer buffer is accepted.
    const size_t bytes = static_cast<size_t>(std::max(texture.width, 0)) *
                         static_cast<size_t>(std::max(texture.height, 0)) * 4;
    if (bytes == 0 || texture.pixels.size() < bytes) return 0;
    Entry& e = textures_[texture.GetInstanceID()];
    // A new entry has id 0 and so is uploaded here. Pixels rewritten in place, at the same address
    // and size, do not trigger an upload.
    if (e.id == 0 || e.width != texture.width || e.height != texture.height ||
        e.data != texture.pixels.data()) {
        if (e.id) glDeleteTextures(1, &e.id);
        e.id = MakeTexture(texture.width, texture.height, texture.pixels.data(), true);
        e.width = texture.width;
        e.height = texture.height;
        e.data = texture.pixels.data();
    }
    e.lastUsed = frame;
    return e.id;
}

GLuint TextureCache::Get(const Sprite& sprite, int64_t frame) {
    const auto& pixels = sprite.pixels;
    const size_t bytes =
        static_cast<size_t>(std::max(sprite.width, 0)) * static_cast<size_t>(std::max(sprite.height, 0)) * 4;
    if (!pixels || bytes == 0 || pixels->size() < bytes) return white_;
    Entry& e = sprites_[pixels.get()];
    // The same address may now hold another buffer: the one remembered is gone.
    const bool stale = e.owner.expired() || e.owner.lock() != pixels;
    if (e.id == 0 || stale || e.width != sprite.width || e.height != sprite.height) {
        if (e.id) glDeleteTextures(1, &e.id);
        e.id = MakeTexture(sprite.width, sprite.height, pixels->data(), false);
        e.width = sprite.width;
        e.height = sprite.height;
        // The weak reference does not keep the pixels alive. `data` stays null for sprites, which
        // is how Sweep knows to check the owner.
        e.owner = pixels;
    }
    e.lastUsed = frame;
    return e.id;
}

void TextureCache::Sweep(int64_t frame, int64_t unusedFrames) {
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            // With the default of 600, an entry last used at frame 100 survives frame 700 and goes
            // at 701. Sprite entries also go as soon as their buffer is freed.
            if (frame - it->second.lastUsed > unusedFrames ||
                (it->second.data == nullptr && it->second.owner.expired())) {
                if (it->second.id) glDeleteTextures(1, &it->second.id);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(textures_);
    sweep(sprites_);
}

// After this, Get uploads afresh, but white and disc stay 0 until Init runs again.
void TextureCache::Release() {
    for (auto& [k, e] : textures_)
        if (e.id) glDeleteTextures(1, &e.id);
    for (auto& [k, e] : sprites_)
        if (e.id) glDeleteTextures(1, &e.id);
    textures_.clear();
    sprites_.clear();
    if (white_) glDeleteTextures(1, &white_);
    if (disc_) glDeleteTextures(1, &disc_);
    white_ = disc_ = 0;
}

}  // namespace td::gl
