/*
 * Draws the depth of the shadow casters, seen along the sun's direction, into one square texture
 * and keeps the matrix and settings needed to sample it. Init builds the texture and its
 * framebuffer, and Render returns false until that has succeeded. Render clears active_ first and
 * sets it again only after the last caster, so an early return leaves the map marked unusable for
 * that frame. It leaves its framebuffer, viewport and depth, blend and culling settings in place,
 * so a pass that follows has to set its own.
 */
#include "backends/gl/gl_shadow_map.h"

#include <algorithm>
#include <cmath>

namespace td::gl {

bool ShadowMap::Init(int size, std::string& error) {
    // Dropping the old GL names first lets Init be called again, for example with another size,
    // without leaking them.
    Release();
    size_ = size;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);  // WebGL2 takes no other type here
    // The texture has no mipmaps, so the default minifying filter would leave it incomplete. With
    // the compare mode below, linear filtering blends comparison results, not depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour output and reading are turned off; desktop GL 3.3
    // would otherwise call the framebuffer incomplete.
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);  // (glDrawBuffer is not in WebGL2)
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "shadow map framebuffer incomplete";
        Release();
        return false;
    }
    return true;
}

// Zeroing the names makes a repeated call do nothing, which Init and the destructor both rely on.
void ShadowMap::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
    framebuffer_ = depth_ = 0;
    active_ = false;
}

bool ShadowMap::Render(const DrawList& list, const CameraView& camera, Program& program, MeshCache& meshes,
                       int64_t frame) {
    active_ = false;
    if (!framebuffer_ || list.sunIndex < 0) return false;
    const LightItem& sun = list.lights[static_cast<size_t>(list.sunIndex)];
    if (sun.type != LightType::Directional || sun.shadows == LightShadows::None || sun.shadowStrength <= 0)
        return false;
    // With a shadow distance of 150 and a far plane at 100, the slice ends at 100. If it ends at
    // or before the near plane there is nothing to cover.
    const float distance = std::min(list.environment.shadowDistance, camera.farClip);
    if (distance <= camera.nearClip) return false;

    // The corners of the camera's view between its near plane and the shadow distance.
    const Matrix4x4 inverseProjection = camera.projection.Inverse();
    const bool orthographic = camera.projection.At(3, 3) == 1.f;  // no perspective divide
    Vector3 corners[8];
    int n = 0;
    for (float x : {-1.f, 1.f}) {
        for (float y : {-1.f, 1.f}) {
            // Clip z of -1 is the near plane. In perspective the far corner lies on the same ray
            // from the eye: a near depth of 0.3 and a distance of 60 scale the point by 200.
            // Orthographic rays are parallel, so only z changes.
            const Vector3 nearPoint = inverseProjection.MultiplyPoint({x, y, -1});
            const Vector3 farPoint = !orthographic && nearPoint.z > 1e-5f
                                         ? nearPoint * (distance / nearPoint.z)
                                         : Vector3{nearPoint.x, nearPoint.y, distance};
            corners[n++] = camera.rotation * nearPoint + camera.position;
            corners[n++] = camera.rotation * farPoint + camera.position;
        }
    }
    Vector3 centre;
    for (const Vector3& c : corners) centre = centre + c * 0.125f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, (c - centre).magnitude());
    // Rounding up hides the tiny changes in radius that float error brings as the camera turns;
    // without it the texel size, and so the snapping grid, would shift.
    radius = std::ceil(radius);

    Vector3 forward = sun.direction.normalized();
    if (forward.sqrMagnitude() < 1e-6f) forward = {0, -1, 0};
    // A nearly vertical sun is almost parallel to the y axis, and their cross product would be
    // close to zero, so x serves as the helper axis.
    const Vector3 up0 = std::fabs(forward.y) > 0.99f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    const Vector3 right = Vector3::Cross(up0, forward).normalized();
    const Vector3 up = Vector3::Cross(forward, right);
    // World size of one texel: radius 32 and a 2048 map give 0.03125. A centre at 10.02 along
    // `right` then snaps to texel 320, which is 10.0.
    const float texel = 2.f * radius / static_cast<float>(size_);
    const float cx = std::floor(Vector3::Dot(right, centre) / texel) * texel;
    const float cy = std::floor(Vector3::Dot(up, centre) / texel) * texel;
    const float cz = Vector3::Dot(forward, centre);
    Matrix4x4 view;
    const Vector3 rows[3] = {right, up, forward};
    for (int r = 0; r < 3; ++r) {
        view.At(r, 0) = rows[r].x;
        view.At(r, 1) = rows[r].y;
        view.At(r, 2) = rows[r].z;
    }
    // No z offset is set, because cz goes into the depth range of the projection instead. It needs
    // no snapping, since it does not move texels sideways.
    view.At(0, 3) = -cx;
    view.At(1, 3) = -cy;
    // Casters up to 100 units towards the sun still throw their shadow into the slice.
    lightViewProjection_ = Matrix4x4::Ortho(radius, radius, cz - radius - 100.f, cz + radius) * view;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // Both the scissor and the depth mask limit glClear, so they are reset before it; otherwise
    // old depth could survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the sun, more on steep slopes, so that lit surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.f);
    program.Use();
    glUniformMatrix4fv(program.Uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection_.m);
    const GLint model = program.Uniform("uModel");
    for (const DrawItem& item : list.items) {
        // A queue of exactly 2500 still casts; 2501 does not.
        if (!item.mesh || item.shadowCasting == ShadowCastingMode::Off || item.renderQueue > 2500) continue;
        const GpuMesh* gpu = meshes.Get(*item.mesh, frame);
        if (!gpu) continue;
        glUniformMatrix4fv(model, 1, GL_FALSE, item.localToWorld.m);
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    active_ = true;
    strength_ = std::clamp(sun.shadowStrength, 0.f, 1.f);
    soft_ = sun.shadows == LightShadows::Soft;
    distance_ = distance;
    return true;
}

}  // namespace td::gl
