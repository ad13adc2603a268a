#pragma once
// Fonts for the interface: TrueType faces read with stb_truetype, their glyphs baked on first use
// as signed-distance images into atlas pages, one set of pages per size bucket (small, medium and
// large text each get glyphs baked near their drawn size, so edges stay crisp). A distance image
// also gives outlines and soft edges at any scale in the shader.
//
// Faces: the default is DejaVu Sans (regular and bold), looked up under <assets>/fonts/ and then
// in the system's font folder. A FontAsset with a file loads that file (relative to the assets
// folder); a file that cannot be read falls back to the default face, logged once.
#include "backends/gl/gl_api.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui_text.h"

namespace td::gl {

struct Glyph {
    bool drawable = false;  // false for blanks (space) and missing pictures
    // The picture's box around the pen on the baseline, in ems, y up.
    float left = 0, right = 0, top = 0, bottom = 0;
    // Its part of the atlas page (t = 0 the page's first row).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = 0;
};

class FontFace;

class FontAtlas {
public:
    static constexpr int kBuckets = 3;
    static constexpr int kPageSize = 1024;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads the default faces; false with `error` when no usable font file exists.
    bool Init(std::string& error);
    void Release();

    // The face that draws a text element's run (bold picks the bold face when there is one).
    FontFace* FaceFor(const FontAsset* font, bool bold);
    // The advance of a character in layout units for a font size (the layout's measure).
    float Advance(uint32_t codepoint, float size, bool bold, const FontAsset* font);

    // The size bucket whose glyphs suit a glyph drawn `pixels` tall (its em in screen pixels).
    static int BucketFor(float pixels);
    static int BucketEm(int bucket);
    static int BucketPadding(int bucket);
    // The glyph, baked into the bucket's pages on first use.
    const Glyph& GlyphOf(FontFace& face, uint32_t codepoint, int bucket);
    GLuint PageTexture(int bucket, int page) const;
    // The distance-field value where an outline `widthInEms` wide ends, for the bucket.
    static float OutlineEdge(float widthInEms, int bucket);
    // The default face has a separate bold file; other faces thicken the regular one.
    bool HasBoldFace(const FontFace& face) const;

    float ascent(const FontFace& face) const;   // in ems
    float descent(const FontFace& face) const;  // in ems, positive below the baseline

private:
    struct Page {
        GLuint texture = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    struct Bucket {
        std::vector<Page> pages;
    };
    bool Place(int bucket, int width, int height, const uint8_t* pixels, Glyph& glyph);

    std::unique_ptr<FontFace> regular_, bold_;
    std::map<std::string, std::unique_ptr<FontFace>> custom_;  // by file; null after a failed load
    std::array<Bucket, kBuckets> buckets_;
};

}  // namespace td::gl
