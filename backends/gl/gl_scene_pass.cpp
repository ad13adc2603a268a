/*
 * Draws one camera's view into whichever framebuffer is bound. DrawCamera is the only entry: it
 * sets viewport and clear, loads the uniforms shared by the whole view once, then walks the
 * camera's order with a model matrix, a normal matrix and a material per draw, and ends with the
 * particles. GL state carries over from step to step, so each stage sets what it depends on and
 * the item loop's changes are undone before the particles. Several helpers keep static vectors to
 * reuse their storage, which ties the code to one thread and forbids nested calls.
 */
#include "backends/gl/gl_scene_pass.h"

#include <algorithm>
#include <cmath>

#include "backends/gl/gl_shader_sources.h"
#include "backends/gl/material_state.h"
#include "backends/gl/sky_gradient.h"
#include "platform/animation.h"

namespace td::gl {
namespace {

// Uploads the colour times k and drops alpha. glUniform writes to the program in use, so p must
// already be bound.
void SetColor3(Program& p, const char* name, Color c, float k = 1.f) {
    glUniform3f(p.Uniform(name), c.r * k, c.g * k, c.b * k);
}

// Linear blend of the colour channels: t = 0 gives a, t = 1 gives b, and t is not clamped. Alpha
// is set to 1 whatever the inputs hold.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

// Sun, ambient light, local lights, fog and shadow settings: the same for every item of a view.
void SetViewUniforms(const DrawList& list, const CameraView& camera, const ShadowMap* shadow, Program& p) {
    const EnvironmentSettings& env = list.environment;
    const Matrix4x4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform3f(p.Uniform("uCameraPosition"), camera.position.x, camera.position.y, camera.position.z);

    // Without a sun the direction still gets a unit vector, so the shader's vector maths stays
    // defined, while the black colour removes its contribution.
    Vector3 sunDirection{0, -1, 0};
    Color sunColor{0, 0, 0, 1};
    if (list.sunIndex >= 0) {
        const LightItem& sun = list.lights[static_cast<size_t>(list.sunIndex)];
        sunDirection = sun.direction.normalized();
        sunColor = {sun.color.r * sun.intensity, sun.color.g * sun.intensity, sun.color.b * sun.intensity, 1};
    }
    glUniform3f(p.Uniform("uSunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
    SetColor3(p, "uSunColor", sunColor);

    // Ambient: one colour (flat), three (trilight), or from the sky, which is brightest above.
    Color sky = env.ambientSky, equator = env.ambientEquator, ground = env.ambientGround;
    if (env.ambientMode == AmbientMode::Flat) {
        equator = ground = sky;
    } else if (env.ambientMode == AmbientMode::Skybox) {
        // Three quarters of the sky colour and one quarter of the equator's; the ground below
        // takes half and half.
        equator = Mix(sky, env.ambientEquator, 0.25f);
        ground = Mix(sky, env.ambientGround, 0.5f);
    }
    SetColor3(p, "uAmbientSky", sky, env.ambientIntensity);
    SetColor3(p, "uAmbientEquator", equator, env.ambientIntensity);
    SetColor3(p, "uAmbientGround", ground, env.ambientIntensity);

    // The nearest point and spot lights (the list's room kept: drawing is single-threaded).
    static std::vector<const LightItem*> locals;
    // The pointers aim into list.lights and outlive this call in the static vector, so they must
    // be dropped before anything reads them again.
    locals.clear();
    for (size_t i = 0; i < list.lights.size(); ++i) {
        const LightItem& l = list.lights[i];
        // Directional lights are left out here: the one at sunIndex reaches the shader through the
        // sun uniforms, and others add nothing to this pass.
        if (l.type != LightType::Directional && l.intensity > 0) locals.push_back(&l);
    }
    std::sort(locals.begin(), locals.end(), [&](const LightItem* a, const LightItem* b) {
        return (a->position - camera.position).sqrMagnitude() <
               (b->position - camera.position).sqrMagnitude();
    });
    const int count = std::min<int>(static_cast<int>(locals.size()), shaders::kMaxLocalLights);
    // Room for four lights: 4 x 4 floats and 4 x 3. These sizes, kMaxLocalLights and the array
    // lengths and loop bound in kMeshFragment have to change together. Unused slots stay zero and
    // uLocalCount keeps the shader from reading them.
    float positions[16] = {}, colors[16] = {}, directions[12] = {};
    for (int i = 0; i < count; ++i) {
        const LightItem& l = *locals[static_cast<size_t>(i)];
        positions[i * 4 + 0] = l.position.x;
        positions[i * 4 + 1] = l.position.y;
        positions[i * 4 + 2] = l.position.z;
        positions[i * 4 + 3] = l.range;
        colors[i * 4 + 0] = l.color.r * l.intensity;
        colors[i * 4 + 1] = l.color.g * l.intensity;
        colors[i * 4 + 2] = l.color.b * l.intensity;
        // The fourth component doubles as the light's kind. A 60 degree spot stores cos(30) =
        // 0.866; a point light stores -2, which no cosine can reach, and the shader tests for it
        // with > -1.5.
        colors[i * 4 + 3] = l.type == LightType::Spot ? std::cos(l.spotAngle * 0.5f * Mathf::Deg2Rad) : -2.f;
        directions[i * 3 + 0] = l.direction.x;
        directions[i * 3 + 1] = l.direction.y;
        directions[i * 3 + 2] = l.direction.z;
    }
    glUniform1i(p.Uniform("uLocalCount"), count);
    glUniform4fv(p.Uniform("uLocalPosition"), shaders::kMaxLocalLights, positions);
    glUniform4fv(p.Uniform("uLocalColor"), shaders::kMaxLocalLights, colors);
    glUniform3fv(p.Uniform("uLocalDirection"), shaders::kMaxLocalLights, directions);

    // The enum's number goes to the shader as it is, so its values must agree with the uFogMode
    // branches there: 1 linear, 2 exponential, anything else non-zero exponential squared.
    glUniform1i(p.Uniform("uFogMode"), env.fog ? static_cast<int>(env.fogMode) : 0);
    SetColor3(p, "uFogColor", env.fogColor);
    glUniform3f(p.Uniform("uFogParams"), env.fogDensity, env.fogStart, env.fogEnd);

    const bool shadows = shadow && shadow->active();
    glUniform1i(p.Uniform("uShadowOn"), shadows ? 1 : 0);
    // Set even when shadows are off: a sampler2D and a sampler2DShadow pointing at the same
    // texture unit make the draw call fail, and both would default to unit 0.
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glUniform1i(p.Uniform("uMainTex"), 0);
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow->texture());
        glUniformMatrix4fv(p.Uniform("uLightViewProjection"), 1, GL_FALSE, shadow->lightViewProjection().m);
        glUniform1f(p.Uniform("uShadowStrength"), shadow->strength());
        glUniform1f(p.Uniform("uShadowTexel"), 1.f / static_cast<float>(shadow->size()));
        glUniform1f(p.Uniform("uShadowDistance"), shadow->distance());
        glUniform1i(p.Uniform("uShadowSoft"), shadow->soft() ? 1 : 0);
    } else {
        // The vertex shader multiplies by this matrix whether or not shadows are on, so it gets a
        // value here too.
        const Matrix4x4 identity;
        glUniformMatrix4fv(p.Uniform("uLightViewProjection"), 1, GL_FALSE, identity.m);
    }
}

// The inverse-transpose of the model's 3x3 part, for normals.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    // Keeps normals perpendicular under uneven scale: a scale of (2, 1, 1) gives a normal matrix
    // of (0.5, 1, 1). Lengths are not preserved; the fragment shader normalizes. The result is
    // written column by column, as the upload without transposing expects.
    const Matrix4x4 n = model.Inverse().Transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n.At(r, c);
}

// Sign of the 3x3 determinant. A scale of (-1, 1, 1) gives -1 and mirrors; (-1, -1, 1) gives 1 and
// is only a rotation. A flat scale gives 0 and counts as not mirrored.
bool Mirrors(const Matrix4x4& m) {
    const float det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
                      m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
                      m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
    return det < 0.f;
}

// Sets every material uniform and the blend, depth-write and cull state in both directions, so
// nothing leaks from the previous draw. It also overrides the view's uShadowOn for each draw,
// since an item may refuse shadows.
void ApplyMaterial(const MaterialState& s, Program& p, TextureCache& textures, bool receiveShadows,
                   bool shadowsOn, int64_t frame) {
    glUniform4f(p.Uniform("uColor"), s.color.r, s.color.g, s.color.b, s.color.a);
    GLuint texture = s.texture ? textures.Get(*s.texture, frame) : 0;
    glUniform1i(p.Uniform("uHasTexture"), texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    // Unit 0 has a texture bound even when the material has none or the cache returns 0;
    // uHasTexture then tells the shader to skip the lookup.
    glBindTexture(GL_TEXTURE_2D, texture ? texture : textures.white());
    glUniform4f(p.Uniform("uUvTransform"), s.uvTransform.x, s.uvTransform.y, s.uvTransform.z,
                s.uvTransform.w);
    glUniform1i(p.Uniform("uLit"), s.lit ? 1 : 0);
    SetColor3(p, "uEmission", s.emission);
    glUniform1f(p.Uniform("uGlossiness"), s.glossiness);
    glUniform1f(p.Uniform("uMetallic"), s.metallic);
    glUniform1i(p.Uniform("uAlphaTest"), s.alphaTest ? 1 : 0);
    glUniform1f(p.Uniform("uCutoff"), s.cutoff);
    glUniform1i(p.Uniform("uPremultiply"), s.premultiply ? 1 : 0);
    glUniform1i(p.Uniform("uShadowOn"), shadowsOn && receiveShadows ? 1 : 0);
    if (s.blend) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage accumulates in the target: 0.5 drawn over 0.5
        // gives 0.5 + 0.5 * 0.5 = 0.75.
        glBlendFuncSeparate(s.srcFactor, s.dstFactor, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (s.cullBack)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

UiVertex Vertex(Vector3 p, Vector2 uv, Color c) {
    UiVertex v;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.u = uv.x;
    v.v = uv.y;
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
    return v;
}

// The sky gradient over the viewport: a grid whose vertices take the colour of the direction
// they look along, so a tilted camera still sees the horizon where it is.
void DrawSky(const DrawList& list, const CameraView& camera, SceneTools& tools) {
    const SkyGradient sky = SkyFor(list.environment.skybox);
    const Matrix4x4 inverse = (camera.projection * camera.view).Inverse();
    constexpr int kColumns = 4, kRows = 24;
    static std::vector<UiVertex> grid;  // room kept from frame to frame
    grid.clear();
    auto at = [&](int i, int j) {
        const float x = -1.f + 2.f * static_cast<float>(i) / kColumns,
                    y = -1.f + 2.f * static_cast<float>(j) / kRows;
        // The pixel's ray runs from the near plane (z = -1) to the far plane (z = 1). Taking the
        // difference of the two points, not the offset from the camera position, also works for an
        // orthographic camera, whose rays are parallel.
        const Vector3 farPoint = inverse.MultiplyPoint({x, y, 1.f});
        const Vector3 nearPoint = inverse.MultiplyPoint({x, y, -1.f});
        const Vector3 dir = (farPoint - nearPoint).normalized();
        return Vertex({x, y, 0}, {0.5f, 0.5f}, sky.At(dir.y));
    };
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kColumns; ++i) {
            const UiVertex a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            grid.insert(grid.end(), {a, b, c, a, c, d});
        }
    }
    // The grid covers the viewport at clip depth 0, so the depth test has to be off. DrawCamera
    // turns it on again before the items.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    tools.batch->Begin(*tools.ui, Matrix4x4::Identity());
    tools.batch->SetTexture(tools.textures->white());
    tools.batch->Add(grid.data(), grid.size());
    tools.batch->Flush();
}

// Gathers the live particles of all systems into one list, so that overlapping effects blend in
// the right order, then builds quads along the camera's right and up axes.
void DrawParticles(const DrawList& list, const CameraView& camera, SceneTools& tools) {
    struct Spot {
        Vector3 position;
        float size;
        Color color;
        float distance;
        bool paper;
        float angle;   // radians about the view axis
        float aspect;  // width over height
    };
    static std::vector<Spot> spots;  // room kept from frame to frame
    spots.clear();
    const Vector3 forward = camera.rotation * Vector3::forward();
    for (const ParticleSystem* ps : list.particles) {
        const bool paper = ps->look == ParticleLook::Paper;
        for (const Particle& p : ps->particles()) {
            Color c = p.color;
            // Fade out over the last part of the life.
            const float left = p.lifetime > 0 ? (p.lifetime - p.age) / p.lifetime : 1.f;
            // With a lifetime of 2 and an age of 1.8, left is 0.1 and alpha is halved. An age past
            // the lifetime clamps to 0 and the particle is skipped; a lifetime of 0 never fades.
            c.a *= std::clamp(left / 0.2f, 0.f, 1.f);
            if (c.a <= 0.f || p.size <= 0.f) continue;
            spots.push_back({p.position, p.size, c, Vector3::Dot(p.position - camera.position, forward),
                             paper, p.angle * Mathf::Deg2Rad, paper ? ps->paperAspect : 1.f});
        }
    }
    if (spots.empty()) return;
    // The distance is depth along the view axis, not the straight line to the camera, so it can be
    // negative behind the camera and compares directly with nearClip below.
    std::sort(spots.begin(), spots.end(),
              [](const Spot& a, const Spot& b) { return a.distance > b.distance; });
    const Vector3 right = camera.rotation * Vector3::right(), up = camera.rotation * Vector3::up();
    glEnable(GL_DEPTH_TEST);
    // Particles are tested against the scene's depth but do not write their own, otherwise the
    // transparent rim of one quad would cut into those drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    tools.batch->Begin(*tools.ui, camera.projection * camera.view);
    // Back to front, one batch per run of the same look (spots on the soft disc, paper plain).
    static std::vector<UiVertex> quads;
    quads.clear();
    quads.reserve(spots.size() * 6);
    // Takes the look of the run that has just ended, not of the next spot. With no quads it does
    // nothing, so a run whose spots were all clipped costs no draw.
    auto flush = [&](bool paper) {
        if (quads.empty()) return;
        tools.batch->SetTexture(paper ? tools.textures->white() : tools.textures->disc());
        tools.batch->Add(quads.data(), quads.size());
        tools.batch->Flush();
        quads.clear();
    };
    bool runIsPaper = spots.front().paper;
    for (const Spot& s : spots) {
        if (s.distance < camera.nearClip) continue;
        if (s.paper != runIsPaper) {
            flush(runIsPaper);
            runIsPaper = s.paper;
        }
        Vector3 r = right * (s.size * 0.5f), u = up * (s.size * 0.5f);
        if (s.paper) {
            // A scrap turning in the view plane and tumbling: its height swings with the turn.
            const float ca = std::cos(s.angle), sa = std::sin(s.angle);
            // Ranges from 0.25 to 1, so a scrap never collapses to a line. The factor 1.7 keeps
            // the tumble out of step with the turn.
            const float tumble = 0.25f + 0.75f * std::abs(std::cos(s.angle * 1.7f));
            const Vector3 across = right * ca + up * sa, along = up * ca - right * sa;
            r = across * (s.size * 0.5f * s.aspect);
            u = along * (s.size * 0.5f * tumble);
        }
        const UiVertex a = Vertex(s.position - r - u, {0, 1}, s.color),
                       b = Vertex(s.position - r + u, {0, 0}, s.color);
        const UiVertex c = Vertex(s.position + r + u, {1, 0}, s.color),
                       d = Vertex(s.position + r - u, {1, 1}, s.color);
        quads.insert(quads.end(), {a, b, c, a, c, d});
    }
    flush(runIsPaper);
    glDepthMask(GL_TRUE);
}

}  // namespace

// The caller binds the target. In tools only shadow may be null; the other pointers are used
// unchecked. A viewport that rounds to nothing returns before any GL state is touched.
void DrawCamera(const DrawList& list, const CameraView& camera, SceneTools& tools, ViewportScale scale,
                int64_t frame) {
    const Rect r = camera.pixelRect;
    const int x = static_cast<int>(std::lround(r.x * scale.x)),
              y = static_cast<int>(std::lround(r.y * scale.y));
    const int w = static_cast<int>(std::lround(r.width * scale.x)),
              h = static_cast<int>(std::lround(r.height * scale.y));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport; only the scissor keeps it from wiping other cameras' areas.
    glScissor(x, y, w, h);
    // Clearing depth obeys the depth mask, so writes must be on before the clear.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            DrawSky(list, camera, tools);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);

    Program& p = *tools.mesh;
    // Bound after the sky, which is drawn with the ui program, and before the uniforms, which go
    // to the program in use.
    p.Use();
    SetViewUniforms(list, camera, tools.shadow, p);
    const bool shadowsOn = tools.shadow && tools.shadow->active();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // triangles wind clockwise seen from the front
    glCullFace(GL_BACK);
    float normalMatrix[9];
    for (uint32_t index : camera.order) {
        const DrawItem& item = list.items[index];
        if (!item.mesh || item.shadowCasting == ShadowCastingMode::ShadowsOnly) continue;
        const GpuMesh* gpu = tools.meshes->Get(*item.mesh, frame);
        if (!gpu) continue;
        glUniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, item.localToWorld.m);
        // A mirroring scale turns the winding over.
        glFrontFace(Mirrors(item.localToWorld) ? GL_CCW : GL_CW);
        NormalMatrix(item.localToWorld, normalMatrix);
        glUniformMatrix3fv(p.Uniform("uNormalMatrix"), 1, GL_FALSE, normalMatrix);
        glBindVertexArray(gpu->vao);
        // At least 1, so that slots - 1 below cannot wrap around for an item without materials.
        const size_t slots = std::max<size_t>(1, item.materials.size());
        if (slots == 1 || gpu->parts.size() <= 1) {
            const Material* m = item.materials.empty() ? nullptr : item.materials.front();
            ApplyMaterial(ReadMaterial(m), p, *tools.textures, item.receiveShadows, shadowsOn, frame);
            glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        } else {
            // A material per part; parts past the last slot keep the last material.
            for (size_t part = 0; part < gpu->parts.size(); ++part) {
                // With three parts and two materials, the parts take materials 0, 1 and 1.
                const Material* m = item.materials[std::min(part, slots - 1)];
                ApplyMaterial(ReadMaterial(m), p, *tools.textures, item.receiveShadows, shadowsOn, frame);
                const GpuMesh::Range& range = gpu->parts[part];
                // With an index buffer in the vertex array, the pointer argument is a byte offset:
                // a range starting at index 300 begins at byte 1200.
                glDrawElements(
                    GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(static_cast<size_t>(range.first) * sizeof(uint32_t)));
            }
        }
    }
    glBindVertexArray(0);
    // The last item may have been mirrored, transparent or two-sided, so the state it left is put
    // back.
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The view record carries no culling mask: every camera sees the particles.
    DrawParticles(list, camera, tools);
}

}  // namespace td::gl
