#pragma once
// The interface's texts as parsed and laid out, kept while everything they are made from stays the
// same (the string, size, colour, style, rect, alignment, wrapping, overflow, spacing and font):
// a label that does not change is laid out once instead of every frame, and a steady frame makes
// no new lists. Entries not drawn for a while are dropped.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/ui_text.h"

namespace td::gl {

class TextLayoutCache {
public:
    struct Laid {
        RichText parsed;
        TextLayout layout;
    };
    // The layout of `text` in `area` (its rect), made again only when an input changed.
    const Laid& For(const Text& text, Rect area, int64_t frame);
    // Drops the entries of texts not drawn in the last few seconds of frames.
    void Sweep(int64_t frame);

private:
    struct Entry {
        std::string text;
        float fontSize = 0;
        Color color;
        FontStyle fontStyle = FontStyle::Normal;
        bool richText = true;
        Rect area;
        TextAlignment alignment = TextAlignment::TopLeft;
        bool wordWrapping = true;
        TextOverflow overflow = TextOverflow::Overflow;
        float lineSpacing = 1;
        const FontAsset* font = nullptr;
        Laid laid;
        int64_t used = 0;
        bool made = false;
    };
    std::unordered_map<uint64_t, Entry> entries_;  // by the text's instance id
    int64_t lastSweep_ = 0;
};

}  // namespace td::gl
