#pragma once
// The GL renderer behind the engine's render seam: the render step hands it each frame's draw
// list, and it draws the list into the target its owner names at that moment (a window's game
// area follows the window). The renderer is not owned: whoever made it keeps it, and its context,
// alive while this is installed.
#include <functional>
#include <utility>

#include "backends/gl/gl_renderer.h"
#include "platform/rendering.h"

namespace td::gl {

class GlRenderBackend final : public RenderBackend {
public:
    using TargetSource = std::function<FrameTarget()>;

    GlRenderBackend(GlRenderer& renderer, TargetSource target)
        : renderer_(renderer), target_(std::move(target)) {}

    void Draw(const DrawList& list) override { renderer_.Draw(list, target_()); }

    GlRenderer& renderer() const { return renderer_; }

private:
    GlRenderer& renderer_;
    TargetSource target_;
};

}  // namespace td::gl
