/*
 * Keeps one parsed and laid out result per text, keyed by instance id. For compares the stored
 * inputs with the current ones and lays the text out again on a difference; it also stamps the
 * entry with the frame, which Sweep uses to find stale entries.
 */
#include "backends/gl/text_layout_cache.h"

#include <iterator>

namespace td::gl {
namespace {
constexpr int64_t kKeepFrames = 300;  // an entry not drawn for this long goes
}  // namespace

const TextLayoutCache::Laid& TextLayoutCache::For(const Text& text, Rect area, int64_t frame) {
    // A new id gets a fresh entry whose `made` is false, so its first call always lays out. The
    // returned reference stays valid while other entries are added, but not after Sweep erases
    // this one.
    Entry& e = entries_[text.GetInstanceID()];
    e.used = frame;
    const FontAsset* font = text.font.get();
    // The font is compared by address, so it is a change of asset that counts.
    if (e.made && e.text == text.text && e.fontSize == text.fontSize && e.color == text.color &&
        e.fontStyle == text.fontStyle && e.richText == text.richText && e.area == area &&
        e.alignment == text.alignment && e.wordWrapping == text.wordWrapping && e.overflow == text.overflow &&
        e.lineSpacing == text.lineSpacing && e.font == font) {
        return e.laid;
    }
    e.text = text.text;
    e.fontSize = text.fontSize;
    e.color = text.color;
    e.fontStyle = text.fontStyle;
    e.richText = text.richText;
    e.area = area;
    e.alignment = text.alignment;
    e.wordWrapping = text.wordWrapping;
    e.overflow = text.overflow;
    e.lineSpacing = text.lineSpacing;
    e.font = font;
    e.laid.parsed = text.Parse();
    e.laid.layout = LayoutText(e.laid.parsed.runs, area, text.alignment, text.wordWrapping, text.overflow,
                               text.lineSpacing, font);
    e.made = true;
    return e.laid;
}

void TextLayoutCache::Sweep(int64_t frame) {
    // Sweeps at most once per kKeepFrames, or at once when the frame number has gone backwards.
    if (frame - lastSweep_ < kKeepFrames && frame >= lastSweep_) return;
    lastSweep_ = frame;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry used at frame 100 survives a sweep at 400 and goes at 401. One stamped later
        // than the current frame dates from before the count went back.
        it = frame - it->second.used > kKeepFrames || it->second.used > frame ? entries_.erase(it)
                                                                              : std::next(it);
    }
}

}  // namespace td::gl
