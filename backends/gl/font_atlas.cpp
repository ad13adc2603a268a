// TrueType faces and their distance-field glyph atlases.
#include "backends/gl/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log.h"
#include "platform/resources.h"

namespace td::gl {

// One loaded font file with its metrics in ems and its caches. Advances depend only on the file,
// while the glyph entries point into the atlas pages and must be dropped together with them.
class FontFace {
public:
    bool Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data_.empty()) return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data_.data());
        // Picks the first font, which also covers collection files; a negative offset means the
        // data is not a font that stb_truetype recognises.
        const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
        if (offset < 0 || !stbtt_InitFont(&info_, bytes, offset)) return false;
        // Makes one em equal to 1, so metrics come out independent of size: with 2048 units per
        // em, an advance of 1024 becomes 0.5.
        emScale_ = stbtt_ScaleForMappingEmToPixels(&info_, 1.f);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
        ascent_ = static_cast<float>(ascent) * emScale_;
        // The font stores descent as a negative number below the baseline; the sign is flipped so
        // that callers get a positive distance.
        descent_ = static_cast<float>(-descent) * emScale_;
        return true;
    }

    // Cached per character in ems, so one entry serves all sizes. A character the font lacks gets
    // the advance of its missing-glyph picture.
    float AdvanceEms(uint32_t codepoint) {
        auto it = advances_.find(codepoint);
        if (it != advances_.end()) return it->second;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info_, static_cast<int>(codepoint), &advance, &bearing);
        const float ems = static_cast<float>(advance) * emScale_;
        advances_.emplace(codepoint, ems);
        return ems;
    }

    stbtt_fontinfo info_{};
    float emScale_ = 1;  // font units to ems
    float ascent_ = 0.9f, descent_ = 0.25f;
    std::unordered_map<uint32_t, float> advances_;
    std::array<std::unordered_map<uint32_t, Glyph>, FontAtlas::kBuckets> glyphs_;

private:
    // stb_truetype keeps a pointer to these bytes in info_ and reads them at each lookup, so they
    // must stay unchanged for as long as the face is used.
    std::vector<char> data_;
};

namespace {

constexpr int kEms[FontAtlas::kBuckets] = {32, 64, 128};

// The fonts folder is looked for beside the resource root, not inside it. With an empty root only
// the system path is tried.
std::vector<std::string> DefaultPaths(const char* file) {
    std::vector<std::string> paths;
    const std::filesystem::path resources = Resources::root();
    if (!resources.empty()) paths.push_back((resources.parent_path() / "fonts" / file).string());
    paths.push_back(std::string("/usr/share/fonts/truetype/dejavu/") + file);
    return paths;
}

// Each attempt gets a fresh face, so a failed Load leaves nothing behind for the next path.
// Returns null when no path works.
std::unique_ptr<FontFace> LoadFirst(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        auto face = std::make_unique<FontFace>();
        if (face->Load(p)) return face;
    }
    return nullptr;
}

// A font file named by an asset: relative to the assets folder, never leaving it.
bool SafeRelative(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos ||
        file.find(':') != std::string::npos) {
        return false;
    }
    // Compares whole path parts, so "fonts/a..b.ttf" passes while "fonts/../b.ttf" is rejected.
    for (const auto& part : std::filesystem::path(file)) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

}  // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() {
    Release();
}

// Only the regular face is required. Without the bold file, bold text uses the regular face and
// Advance widens it.
bool FontAtlas::Init(std::string& error) {
    regular_ = LoadFirst(DefaultPaths("DejaVuSans.ttf"));
    bold_ = LoadFirst(DefaultPaths("DejaVuSans-Bold.ttf"));
    if (!regular_) {
        error =
            "no usable font: DejaVuSans.ttf is neither under the assets' fonts folder nor in "
            "/usr/share/fonts/truetype/dejavu (install fonts-dejavu-core)";
        return false;
    }
    return true;
}

// Needs a current GL context, also when reached through the destructor. The default faces stay
// loaded and bake their glyphs again on demand, but custom faces are destroyed, so pointers to
// them from FaceFor become invalid, as do references from GlyphOf.
void FontAtlas::Release() {
    for (Bucket& b : buckets_) {
        for (Page& p : b.pages)
            if (p.texture) glDeleteTextures(1, &p.texture);
        b.pages.clear();
    }
    // These entries hold page numbers and texture coordinates of the textures just deleted, so
    // they have to go too.
    if (regular_)
        for (auto& g : regular_->glyphs_) g.clear();
    if (bold_)
        for (auto& g : bold_->glyphs_) g.clear();
    custom_.clear();
}

// A custom face is returned for bold and regular alike, since only the default font has a bold
// file. The result is null only if no regular face was loaded and nothing else matched.
FontFace* FontAtlas::FaceFor(const FontAsset* font, bool bold) {
    if (font && !font->file.empty()) {
        auto it = custom_.find(font->file);
        if (it == custom_.end()) {
            std::unique_ptr<FontFace> face;
            if (SafeRelative(font->file)) {
                const std::filesystem::path assets = std::filesystem::path(Resources::root()).parent_path();
                face = LoadFirst({(assets / font->file).string()});
            }
            if (!face)
                Log::Error("FontAtlas: font file \"", font->file, "\" of ", font->name,
                           " cannot be read; drawing with the default font");
            // A failed load is stored as null, so the file is neither read nor logged again until
            // Release empties the map.
            it = custom_.emplace(font->file, std::move(face)).first;
        }
        if (it->second) return it->second.get();
    }
    if (bold && bold_) return bold_.get();
    return regular_.get();
}

bool FontAtlas::HasBoldFace(const FontFace& face) const {
    return &face == bold_.get();
}

float FontAtlas::Advance(uint32_t codepoint, float size, bool bold, const FontAsset* font) {
    FontFace* face = FaceFor(font, bold);
    // Without any face the layout still gets a plausible width: 10 units per character at size 20,
    // or 11 in bold.
    if (!face) return size * (bold ? 0.55f : 0.5f);
    float ems = face->AdvanceEms(codepoint);
    if (bold && face != bold_.get()) ems *= 1.05f;  // thickened regular glyphs need a little room
    return ems * size;
}

// Limits are inclusive: 40 pixels uses the 32-pixel em, 41 to 90 the 64-pixel em, and anything
// larger the 128-pixel em.
int FontAtlas::BucketFor(float pixels) {
    if (pixels <= 40.f) return 0;
    if (pixels <= 90.f) return 1;
    return 2;
}

int FontAtlas::BucketEm(int bucket) {
    return kEms[std::clamp(bucket, 0, kBuckets - 1)];
}
// The distance margin around a glyph, an eighth of the em: 4, 8 or 16 pixels. GlyphOf and
// OutlineEdge must both use it, or outlines would end at the wrong distance.
int FontAtlas::BucketPadding(int bucket) {
    return BucketEm(bucket) / 8;
}

float FontAtlas::OutlineEdge(float widthInEms, int bucket) {
    // One pixel of distance is 0.5 / padding in the stored value (see GlyphOf).
    const float pixels = widthInEms * static_cast<float>(BucketEm(bucket));
    // For a width of 0.05 em in the 64-pixel bucket: 3.2 pixels with padding 8 gives 0.5 - 0.2 =
    // 0.3. The floor of 0.02 takes over from about 0.12 em, because the baked distances run out at
    // the padding and an edge at 0 would fill the whole box.
    return std::max(0.02f, 0.5f - pixels * 0.5f / static_cast<float>(BucketPadding(bucket)));
}

float FontAtlas::ascent(const FontFace& face) const {
    return face.ascent_;
}
float FontAtlas::descent(const FontFace& face) const {
    return face.descent_;
}

// The returned reference stays valid while other glyphs are added, since the table does not move
// its elements, but Release ends it.
const Glyph& FontAtlas::GlyphOf(FontFace& face, uint32_t codepoint, int bucket) {
    bucket = std::clamp(bucket, 0, kBuckets - 1);
    auto& table = face.glyphs_[static_cast<size_t>(bucket)];
    auto it = table.find(codepoint);
    if (it != table.end()) return it->second;
    Glyph glyph;
    const int em = BucketEm(bucket);
    const int padding = BucketPadding(bucket);
    const float scale = face.emScale_ * static_cast<float>(em);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128 and the value falls to 0 exactly at the padding's edge: with
    // padding 4, each pixel outward costs 32.
    const float distanceScale = 128.f / static_cast<float>(padding);
    unsigned char* sdf = stbtt_GetCodepointSDF(&face.info_, scale, static_cast<int>(codepoint), padding, 128,
                                               distanceScale, &w, &h, &xoff, &yoff);
    if (sdf && w > 0 && h > 0 && Place(bucket, w, h, sdf, glyph)) {
        const float inv = 1.f / static_cast<float>(em);
        glyph.drawable = true;
        // The box includes the padding. Offsets count downward from the baseline, hence the sign
        // change: with em 32, yoff -24 and h 32, top is 0.75 and bottom is -0.25.
        glyph.left = static_cast<float>(xoff) * inv;
        glyph.right = static_cast<float>(xoff + w) * inv;
        glyph.top = static_cast<float>(-yoff) * inv;
        glyph.bottom = static_cast<float>(-(yoff + h)) * inv;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    // Blanks and glyphs that could not be placed are stored as well, with drawable false, so they
    // are not baked again on every use.
    return table.emplace(codepoint, glyph).first->second;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph. Only the newest page is
// tried; space left on earlier pages is not revisited.
bool FontAtlas::Place(int bucket, int width, int height, const uint8_t* pixels, Glyph& glyph) {
    if (width + 2 > kPageSize || height + 2 > kPageSize) return false;
    Bucket& b = buckets_[static_cast<size_t>(bucket)];
    // Changes the page as it tests: at shelfX 1000 a glyph 30 wide needs 1031 columns, so the page
    // moves on to a new shelf before the height is checked.
    auto fits = [&](Page& p) {
        if (p.shelfX + width + 1 > kPageSize) {  // next shelf
            p.shelfY += p.shelfHeight + 1;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        return p.shelfY + height + 1 <= kPageSize;
    };
    if (b.pages.empty() || !fits(b.pages.back())) {
        Page page;
        glGenTextures(1, &page.texture);
        glBindTexture(GL_TEXTURE_2D, page.texture);
        // Zero means farthest outside a glyph, so the unused texels between glyphs draw nothing
        // when linear filtering touches them.
        const std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     clear.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        b.pages.push_back(page);
        if (!fits(b.pages.back())) return false;
    }
    Page& p = b.pages.back();
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // Rows are tightly packed single bytes, and GL's default alignment of 4 would misread widths
    // that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.shelfX, p.shelfY, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
    const float inv = 1.f / static_cast<float>(kPageSize);
    glyph.u0 = static_cast<float>(p.shelfX) * inv;
    glyph.v0 = static_cast<float>(p.shelfY) * inv;
    glyph.u1 = static_cast<float>(p.shelfX + width) * inv;
    glyph.v1 = static_cast<float>(p.shelfY + height) * inv;
    glyph.page = static_cast<int>(b.pages.size()) - 1;
    // Leaves one empty texel between neighbours so that filtering does not mix them.
    p.shelfX += width + 1;
    p.shelfHeight = std::max(p.shelfHeight, height);
    return true;
}

// Returns 0, GL's name for no texture, when the page does not exist; an out-of-range bucket is
// clamped instead.
GLuint FontAtlas::PageTexture(int bucket, int page) const {
    const Bucket& b = buckets_[static_cast<size_t>(std::clamp(bucket, 0, kBuckets - 1))];
    if (page < 0 || static_cast<size_t>(page) >= b.pages.size()) return 0;
    return b.pages[static_cast<size_t>(page)].texture;
}

}  // namespace td::gl
