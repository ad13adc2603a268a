// Glyph layout of a text element in its rect, with a pluggable advance measurement.
#include <algorithm>

#include "platform/ui_text.h"

namespace td {
namespace {

// The static is built on first use, so a measurer can be installed during start-up of other
// statics. It stays empty until one is set.
TextMetrics::AdvanceFunction& Measurer() {
    static TextMetrics::AdvanceFunction fn;
    return fn;
}

// Decodes one UTF-8 code point at s[i], advancing i; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits give the count of continuation bytes, its low bits the top of the
    // value. For C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    ++i;
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded on its own next time. The lead byte
        // already was, so the caller's loop still advances.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i) & 0x3F);
        ++i;
    }
    return cp;
}

// A measured glyph that has no position yet. It carries its run's size so that line heights can be
// worked out again after a wrap.
struct Pending {
    uint32_t codepoint;
    int character;
    int run;
    float advance;
    float size;
};

struct Line {
    std::vector<Pending> glyphs;
    // Holds the largest run size while lines are being filled; LayoutText later scales it to the
    // real line height.
    float height = 0;
};

// Adds up the first `end` advances: "ab " at 5 each is 10 wide, not 15.
float Width(const std::vector<Pending>& glyphs, size_t end) {
    // Spaces at the end of a line take no room.
    while (end > 0 && glyphs[end - 1].codepoint == ' ') --end;
    float w = 0;
    for (size_t k = 0; k < end; ++k) w += glyphs[k].advance;
    return w;
}

}  // namespace

void TextMetrics::SetAdvanceFunction(AdvanceFunction fn) {
    Measurer() = std::move(fn);
}

float TextMetrics::Advance(uint32_t codepoint, float size, bool bold, const FontAsset* font) {
    // An installed function replaces the estimate below, which at size 20 gives 10 for regular and
    // 11 for bold.
    if (Measurer()) return Measurer()(codepoint, size, bold, font);
    return size * (bold ? 0.55f : 0.5f);
}

// Works in three passes: break the runs into lines, drop or shorten what does not fit, then place
// the rest from the top down. Positions must wait until the kept lines are known, because vertical
// alignment depends on their total height.
TextLayout LayoutText(const std::vector<TextRun>& runs, Rect area, TextAlignment alignment, bool wordWrapping,
                      TextOverflow overflow, float lineSpacing, const FontAsset* font) {
    const float spacing = lineSpacing > 0 ? lineSpacing : 1.f;
    // Starts with one line so that lines.back() is valid from the first glyph on.
    std::vector<Line> lines(1);
    float lastSize = runs.empty() ? 0 : runs.front().size;
    for (size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        int character = run.firstCharacter;
        for (size_t i = 0; i < run.text.size(); ++character) {
            const uint32_t cp = NextCodepoint(run.text, i);
            lastSize = run.size;
            // This reference points into `lines`, so it must not be used after a line is appended
            // below.
            Line& line = lines.back();
            line.height = std::max(line.height, run.size);
            // A newline makes no glyph, but it still counts as a character and lends its size to
            // the line it ends.
            if (cp == '\n') {
                lines.emplace_back();
                lines.back().height = 0;
                continue;
            }
            const Pending g{cp, character, static_cast<int>(r),
                            TextMetrics::Advance(cp, run.size, run.bold, font), run.size};
            line.glyphs.push_back(g);
            // A space may hang past the edge, and a lone glyph stays even if it is too wide, as
            // moving it would leave an empty line behind. The small margin absorbs float rounding.
            if (!wordWrapping || cp == ' ' || Width(line.glyphs, line.glyphs.size()) <= area.width + 0.001f ||
                line.glyphs.size() == 1) {
                continue;
            }
            // Too wide: break after the last space, or before this glyph inside a long word.
            size_t breakAt = line.glyphs.size() - 1;
            // The search starts before the glyph just added. With advances of 5 and width 22, the
            // d of "ab cd" reaches 25; the space at index 2 gives breakAt = 3, so "cd" moves down
            // and "ab " stays.
            for (size_t k = line.glyphs.size() - 1; k-- > 0;) {
                if (line.glyphs[k].codepoint == ' ') {
                    breakAt = k + 1;
                    break;
                }
            }
            Line next;
            next.glyphs.assign(line.glyphs.begin() + static_cast<std::ptrdiff_t>(breakAt), line.glyphs.end());
            line.glyphs.resize(breakAt);
            // Both heights are taken afresh, since the tallest glyph may have moved to the next
            // line.
            line.height = 0;
            for (const Pending& p : line.glyphs) line.height = std::max(line.height, p.size);
            for (const Pending& p : next.glyphs) next.height = std::max(next.height, p.size);
            lines.push_back(std::move(next));
        }
    }
    for (Line& line : lines) {
        // A line that received no characters, such as the one after a final newline, takes the
        // size last seen.
        if (line.height == 0) line.height = lastSize;
        line.height *= TextMetrics::kLineHeight * spacing;
    }

    TextLayout out;
    if (runs.empty()) return out;
    size_t keep = lines.size();
    // Keeps whole lines from the top while they fit: three lines of 24 in a height of 60 keep two.
    // If even the first is too tall, none remain.
    if (overflow != TextOverflow::Overflow) {
        float used = 0;
        keep = 0;
        while (keep < lines.size() && used + lines[keep].height <= area.height + 0.001f)
            used += lines[keep++].height;
        out.truncated = keep < lines.size();
    }
    if (out.truncated && overflow == TextOverflow::Ellipsis && keep > 0) {
        Line& last = lines[keep - 1];
        // The style is picked before any glyph is removed, so the dots look like the original end
        // of the line.
        const TextRun& styleRun = runs[static_cast<size_t>(last.glyphs.empty() ? 0 : last.glyphs.back().run)];
        const int character = last.glyphs.empty() ? 0 : last.glyphs.back().character;
        const Pending dots{0x2026, character, last.glyphs.empty() ? 0 : last.glyphs.back().run,
                           TextMetrics::Advance(0x2026, styleRun.size, styleRun.bold, font), styleRun.size};
        // With five glyphs of 10 and dots of 10 in a width of 50, one glyph goes. If the dots
        // alone are too wide, the line empties and they are added anyway.
        while (!last.glyphs.empty() &&
               Width(last.glyphs, last.glyphs.size()) + dots.advance > area.width + 0.001f) {
            last.glyphs.pop_back();
        }
        last.glyphs.push_back(dots);
    }

    float blockHeight = 0;
    for (size_t l = 0; l < keep; ++l) blockHeight += lines[l].height;
    // Y grows upwards, so lines are placed from yMax down; alignments not listed in the switch
    // keep this top edge.
    float top = area.yMax();
    switch (alignment) {
        case TextAlignment::Left:
        case TextAlignment::Center:
        case TextAlignment::Right:
            // A block 40 high in a rect from 0 to 100 starts at 70 and ends at 30.
            top = area.y + (area.height + blockHeight) / 2;
            break;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            top = area.y + blockHeight;
            break;
        default:
            break;
    }
    for (size_t l = 0; l < keep; ++l) {
        const Line& line = lines[l];
        // Trailing spaces are left out, so they do not pull centred or right-aligned text to the
        // left.
        const float width = Width(line.glyphs, line.glyphs.size());
        float x = area.x;
        switch (alignment) {
            case TextAlignment::Top:
            case TextAlignment::Center:
            case TextAlignment::Bottom:
                x = area.x + (area.width - width) / 2;
                break;
            case TextAlignment::TopRight:
            case TextAlignment::Right:
            case TextAlignment::BottomRight:
                x = area.xMax() - width;
                break;
            default:
                break;
        }
        TextLine tl;
        tl.firstGlyph = static_cast<int>(out.glyphs.size());
        tl.width = width;
        tl.height = line.height;
        tl.top = top;
        size_t shown = line.glyphs.size();
        while (shown > 0 && line.glyphs[shown - 1].codepoint == ' ') --shown;  // spaces that end a line
        for (size_t k = 0; k < shown; ++k) {
            const Pending& p = line.glyphs[k];
            // The box is as tall as the line, not the glyph, so hit tests on small glyphs cover
            // the line's full height.
            out.glyphs.push_back(
                {p.codepoint, p.character, p.run, {x, top - line.height, p.advance, line.height}});
            x += p.advance;
        }
        tl.glyphCount = static_cast<int>(out.glyphs.size()) - tl.firstGlyph;
        out.lines.push_back(tl);
        out.size.x = std::max(out.size.x, width);
        out.size.y += line.height;
        top -= line.height;
    }
    return out;
}

}  // namespace td
