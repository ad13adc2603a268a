#pragma once
// The sun's shadow map: a depth image seen from the sun, covering what the camera sees up to the
// shadow distance (a sphere around that slice of its view, steady as the camera turns; its centre
// snaps to whole texels so edges do not crawl as the camera moves).
#include "backends/gl/gl_api.h"

#include <cstdint>

#include "backends/gl/gl_mesh_cache.h"
#include "backends/gl/gl_program.h"
#include "platform/rendering.h"

namespace td::gl {

class ShadowMap {
public:
    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap() { Release(); }

    bool Init(int size, std::string& error);
    void Release();

    // Draws the casters for `camera`; false (and no shadows this frame) without a sun that
    // casts shadows, or with a shadow distance of zero.
    bool Render(const DrawList& list, const CameraView& camera, Program& program, MeshCache& meshes,
                int64_t frame);

    bool active() const { return active_; }
    GLuint texture() const { return depth_; }
    int size() const { return size_; }
    const Matrix4x4& lightViewProjection() const { return lightViewProjection_; }
    float strength() const { return strength_; }
    bool soft() const { return soft_; }
    float distance() const { return distance_; }

private:
    GLuint framebuffer_ = 0, depth_ = 0;
    int size_ = 0;
    bool active_ = false;
    Matrix4x4 lightViewProjection_;
    float strength_ = 1, distance_ = 0;
    bool soft_ = false;
};

}  // namespace td::gl
