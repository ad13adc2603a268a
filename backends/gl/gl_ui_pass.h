#pragma once
// The interface on top of the scene: every graphic of the frame's interface list (canvases by
// sorting order, parents under children, later siblings on top) as triangles in screen pixels,
// clipped to the rects of the masks above it. Images draw their sprite (or a plain rectangle) in
// the graphic's draw colour, which already holds a selectable's state tint and a toggle's check
// mark fade; texts draw their laid-out glyphs from the font atlas.
#include <cstdint>
#include <vector>

#include "backends/gl/font_atlas.h"
#include "backends/gl/gl_program.h"
#include "backends/gl/gl_texture_cache.h"
#include "backends/gl/gl_ui_batch.h"
#include "backends/gl/text_layout_cache.h"
#include "platform/ui.h"

namespace td::gl {

struct InterfaceTools {
    Program* ui = nullptr;
    UiBatch* batch = nullptr;
    TextureCache* textures = nullptr;
    FontAtlas* fonts = nullptr;
    TextLayoutCache* layouts = nullptr;
};

// Draws the interface's draw list (screen pixels of a screenWidth x screenHeight screen) into the
// bound framebuffer of fbWidth x fbHeight pixels, which shows the whole screen.
void DrawInterface(InterfaceTools& tools, const std::vector<UiDrawItem>& items, int screenWidth,
                   int screenHeight, int fbWidth, int fbHeight, int64_t frame);

// The glyph triangles of a text element (screen pixels), for the interface pass.
void AppendText(const Text& text, Color drawColor, FontAtlas& fonts, TextLayoutCache& layouts, UiBatch& batch,
                int64_t frame);

}  // namespace td::gl
