#pragma once
// One camera's view of the scene: its clear (sky gradient, solid colour, depth only or nothing)
// inside its viewport, the draw list's items in the camera's order (opaque front to back, then
// transparent back to front) with the lit mesh program, then the particle effects it sees as
// camera-facing soft spots, back to front.
#include <cstdint>

#include "backends/gl/gl_mesh_cache.h"
#include "backends/gl/gl_program.h"
#include "backends/gl/gl_shadow_map.h"
#include "backends/gl/gl_texture_cache.h"
#include "backends/gl/gl_ui_batch.h"
#include "platform/rendering.h"

namespace td::gl {

struct SceneTools {
    Program* mesh = nullptr;
    Program* ui = nullptr;
    MeshCache* meshes = nullptr;
    TextureCache* textures = nullptr;
    UiBatch* batch = nullptr;
    const ShadowMap* shadow = nullptr;
};

struct ViewportScale {
    float x = 1, y = 1;  // framebuffer pixels per screen pixel
};

void DrawCamera(const DrawList& list, const CameraView& camera, SceneTools& tools, ViewportScale scale,
                int64_t frame);

}  // namespace td::gl
