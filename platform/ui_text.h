#pragma once
// Text elements: rich text, font assets, colour gradient presets, and the layout of glyphs in a
// rect (shared by the renderer and by link hit testing).
//
// Rich text (when `richText` is on) understands this subset of tags, names case-insensitive:
//   <b> </b>  <i> </i>             bold / italic (nesting counts)
//   <size=N> <size=N%> <size=+N> <size=-N> <size=Npx> <size=Nem> </size>
//                                  N units, a percentage or a multiple (em) of the element's
//                                  font size, or that size plus / minus N; a stack, </size> pops
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA> <color=name> </color>   a stack; names below
//   <link="id"> <link=id> </link>  the enclosed characters form a link with that id (may be "")
//   <br>                           a line break
// Anything else that looks like a tag (an unknown name, a bad value, a '<' without '>') is
// shown literally. A closing tag with nothing open is dropped. Tags left open run to the end.
// Colour names: aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, gray,
// lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white, yellow.
// Character indices count Unicode code points of the parsed text (tags removed).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui_graphics.h"

namespace td {

// Colours at the four corners of each character; the renderer multiplies them with the run colour.
struct ColorGradient {
    Color topLeft = Color::white(), topRight = Color::white();
    Color bottomLeft = Color::white(), bottomRight = Color::white();

    static ColorGradient Single(Color c) { return {c, c, c, c}; }
    static ColorGradient Vertical(Color top, Color bottom) { return {top, top, bottom, bottom}; }
    static ColorGradient Horizontal(Color left, Color right) { return {left, right, left, right}; }
    bool operator==(const ColorGradient&) const = default;
};

// A named gradient asset that texts can share (a colour preset).
class TextGradientPreset : public Object {
public:
    std::string name;
    ColorGradient gradient;
};
using TextGradientPresetHandle = std::shared_ptr<const TextGradientPreset>;

// A font asset: a TrueType file under the assets folder and the look drawn with it.
class FontAsset : public Object {
public:
    std::string name;
    std::string file;        // relative to the assets folder; empty: the built-in default font
    float outlineWidth = 0;  // in fractions of the font size; 0 draws no outline
    Color outlineColor = Color::black();
};
using FontHandle = std::shared_ptr<const FontAsset>;

enum class FontStyle { Normal, Bold, Italic, BoldItalic };
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// What happens to lines that do not fit the rect's height: drawn anyway, dropped, or dropped
// with an ellipsis at the end of the last line shown.
enum class TextOverflow { Overflow, Truncate, Ellipsis };

// A stretch of parsed text in one style.
struct TextRun {
    std::string text;  // UTF-8
    float size = 0;
    Color color;
    bool colorTagged = false;  // the colour comes from a <color> tag
    bool bold = false, italic = false;
    int link = -1;  // index into the links of the text, or -1
    int firstCharacter = 0;
    int characterCount = 0;
    bool SameStyle(const TextRun& o) const {
        return size == o.size && color == o.color && colorTagged == o.colorTagged && bold == o.bold &&
               italic == o.italic && link == o.link;
    }
};

struct TextLink {
    std::string id;
    std::string text;
    int firstCharacter = 0;
    int characterCount = 0;
};

struct RichText {
    std::vector<TextRun> runs;
    std::vector<TextLink> links;
    std::string ParsedText() const;
};

// Parses `text` for an element of the given base size, colour and style. Without `rich`, the
// whole text is one literal run.
RichText ParseRichText(const std::string& text, float baseSize, Color baseColor, FontStyle style,
                       bool rich = true);
// A colour tag's value: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name (case-insensitive).
bool ParseTagColor(const std::string& value, Color& out);

// Glyph measurement for layout. The default (headless) metric gives every character an advance
// of 0.5 x size (bold 0.55 x size); the desktop renderer installs the real font's advances.
// Lines are 1.2 x the largest size on them, times the element's line spacing.
class TextMetrics {
public:
    using AdvanceFunction =
        std::function<float(uint32_t codepoint, float size, bool bold, const FontAsset* font)>;
    // Installs a measurement; null restores the default. Main thread, between frames.
    static void SetAdvanceFunction(AdvanceFunction fn);
    static float Advance(uint32_t codepoint, float size, bool bold, const FontAsset* font);
    static constexpr float kLineHeight = 1.2f;
};

struct TextGlyph {
    uint32_t codepoint = 0;
    int character = 0;  // index in the parsed text
    int run = 0;
    Rect box;  // in the rect transform's local space: the advance by the line's height
};

struct TextLine {
    int firstGlyph = 0, glyphCount = 0;
    float width = 0, height = 0;
    float top = 0;  // local y of the line's top edge
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;  // placed characters: no newlines, no spaces ending a line
    std::vector<TextLine> lines;
    Vector2 size;  // the laid-out block: widest line by the sum of line heights
    bool truncated = false;
};

// Lays the runs out in `area` (local space). With wrapping, lines break at spaces, or inside a
// word longer than the width.
TextLayout LayoutText(const std::vector<TextRun>& runs, Rect area, TextAlignment alignment, bool wordWrapping,
                      TextOverflow overflow, float lineSpacing, const FontAsset* font = nullptr);

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    FontHandle font;  // null: the default font
    bool wordWrapping = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1;
    // A colour gradient over each character, multiplied with the run colour. A preset, when set,
    // is used instead of `colorGradient`, and applies without enableVertexGradient.
    bool enableVertexGradient = false;
    ColorGradient colorGradient;
    TextGradientPresetHandle colorGradientPreset;

    std::string fontName() const;  // the font asset's name, "Default" without one
    RichText Parse() const;
    std::string GetParsedText() const;  // the text as shown, tags removed
    TextLayout GetLayout() const;       // in the rect transform's local space
    // The gradient to draw with: the preset's, the element's own, or plain white.
    ColorGradient effectiveGradient() const;
    // The index (into Parse().links) of the link drawn under a screen point, or -1.
    int FindIntersectingLink(Vector2 screenPoint) const;
};

}  // namespace td
