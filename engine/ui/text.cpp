/*
 * Turns a text element's fields into parsed runs, laid-out glyphs and link hits. Nothing is
 * cached: each query parses the text again, and layout uses the element's current rect, so results
 * follow the fields at once.
 */
#include "platform/ui.h"

namespace td {

std::string Text::fontName() const {
    return font ? font->name : "Default";
}

RichText Text::Parse() const {
    return ParseRichText(text, fontSize, color, fontStyle, richText);
}

std::string Text::GetParsedText() const {
    return Parse().ParsedText();
}

TextLayout Text::GetLayout() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    return LayoutText(Parse().runs, rt->rect(), alignment, wordWrapping, overflow, lineSpacing, font.get());
}

ColorGradient Text::effectiveGradient() const {
    // The preset wins even when enableVertexGradient is off.
    if (colorGradientPreset) return colorGradientPreset->gradient;
    if (enableVertexGradient) return colorGradient;
    return {};
}

int Text::FindIntersectingLink(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, local)) return -1;
    const RichText parsed = Parse();
    // Text without links skips the cost of a layout.
    if (parsed.links.empty()) return -1;
    const TextLayout layout =
        LayoutText(parsed.runs, rt->rect(), alignment, wordWrapping, overflow, lineSpacing, font.get());
    for (const TextGlyph& g : layout.glyphs) {
        const Rect& b = g.box;
        if (local.x < b.xMin() || local.x > b.xMax() || local.y < b.yMin() || local.y > b.yMax()) continue;
        // The first glyph box holding the point decides, edges included; later overlapping glyphs
        // are not tried.
        return parsed.runs[static_cast<size_t>(g.run)].link;
    }
    return -1;
}

}  // namespace td
