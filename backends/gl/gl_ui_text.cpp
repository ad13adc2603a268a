// Text elements as distance-field glyph quads: the layout the interface model computes (the same
// one link hit tests use), each glyph sat on its line's baseline, coloured by its run (a colour
// tag, else the element's draw colour) times the element's corner gradient, with the font
// asset's outline. Bold runs use the bold face; italic ones lean.
#include <cmath>

#include "backends/gl/gl_ui_pass.h"

namespace td::gl {
namespace {

constexpr float kItalicSlant = 0.2f;     // ems of lean per em of height
constexpr float kThickenedEdge = 0.42f;  // bold drawn from a regular face: a lower edge

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void AppendText(const Text& text, Color drawColor, FontAtlas& fonts, TextLayoutCache& layouts, UiBatch& batch,
                int64_t frame) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    const TextLayoutCache::Laid& laid = layouts.For(text, rt->rect(), frame);
    const RichText& parsed = laid.parsed;
    if (parsed.runs.empty()) return;
    const TextLayout& layout = laid.layout;
    if (layout.glyphs.empty()) return;
    const Matrix4x4 toScreen = LocalToWorldMatrix(*rt);
    // Screen pixels per layout unit, for the size bucket.
    const Vector3 yAxis = toScreen.MultiplyVector({0, 1, 0});
    const float pixelsPerUnit = yAxis.magnitude();
    const ColorGradient gradient = text.effectiveGradient();
    const Color tint = text.tint();
    const FontAsset* font = text.font.get();
    const float spacing = text.lineSpacing > 0 ? text.lineSpacing : 1.f;

    UiVertex quad[4];
    for (const TextGlyph& g : layout.glyphs) {
        if (g.run < 0 || static_cast<size_t>(g.run) >= parsed.runs.size()) continue;
        const TextRun& run = parsed.runs[static_cast<size_t>(g.run)];
        FontFace* face = fonts.FaceFor(font, run.bold);
        if (!face) return;
        const int bucket = FontAtlas::BucketFor(run.size * pixelsPerUnit);
        const Glyph& glyph = fonts.GlyphOf(*face, g.codepoint, bucket);
        if (!glyph.drawable) continue;

        // The line's tallest size gives its baseline: its ascent-to-descent block sits centred
        // in the line's height.
        const float lineSize = g.box.height / (TextMetrics::kLineHeight * spacing);
        const float ascent = fonts.ascent(*face), descent = fonts.descent(*face);
        const float top = g.box.yMax();
        const float baseline =
            top - (g.box.height - (ascent + descent) * lineSize) * 0.5f - ascent * lineSize;
        const float size = run.size;
        const float x0 = g.box.x + glyph.left * size, x1 = g.box.x + glyph.right * size;
        const float yTop = baseline + glyph.top * size, yBottom = baseline + glyph.bottom * size;
        const float lean = run.italic ? kItalicSlant : 0.f;

        Color base = drawColor;
        if (run.colorTagged)
            base = {run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b,
                    run.color.a * drawColor.a};
        const Color corners[4] = {Times(base, gradient.bottomLeft), Times(base, gradient.topLeft),
                                  Times(base, gradient.topRight), Times(base, gradient.bottomRight)};
        const Vector3 local[4] = {{x0 + lean * (yBottom - baseline), yBottom, 0},
                                  {x0 + lean * (yTop - baseline), yTop, 0},
                                  {x1 + lean * (yTop - baseline), yTop, 0},
                                  {x1 + lean * (yBottom - baseline), yBottom, 0}};
        const float us[4] = {glyph.u0, glyph.u0, glyph.u1, glyph.u1};
        const float vs[4] = {glyph.v1, glyph.v0, glyph.v0, glyph.v1};

        float edge = 0;
        Color outline = Color::clear();
        if (font && font->outlineWidth > 0) {
            edge = FontAtlas::OutlineEdge(font->outlineWidth, bucket);
            outline = font->outlineColor;
        } else if (run.bold && !fonts.HasBoldFace(*face)) {
            edge = kThickenedEdge;  // the outline takes the fill colour below
        }
        for (int k = 0; k < 4; ++k) {
            const Vector3 p = toScreen.MultiplyPoint3x4(local[k]);
            UiVertex& v = quad[k];
            v.x = p.x;
            v.y = p.y;
            v.z = 0;
            v.u = us[k];
            v.v = vs[k];
            v.r = corners[k].r;
            v.g = corners[k].g;
            v.b = corners[k].b;
            v.a = corners[k].a;
            v.mode = 1;
            v.edge = edge;
            const Color o = outline.a > 0 ? outline : corners[k];
            v.outlineR = o.r;
            v.outlineG = o.g;
            v.outlineB = o.b;
            v.outlineA = edge > 0 ? (outline.a > 0 ? outline.a : 1.f) : 0.f;
        }
        batch.SetTexture(fonts.PageTexture(bucket, glyph.page));
        const UiVertex triangles[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
        batch.Add(triangles, 6);
    }
}

}  // namespace td::gl
