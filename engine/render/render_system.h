#pragma once
// The render phase of the frame: gathers what the cameras see into a DrawList and hands it to
// the installed RenderBackend. It also holds the world's render settings (fog, ambient, sky,
// sun, shadow distance), so each World starts from the defaults.
//
// What is drawn: every enabled Renderer with a mesh on an object active in a loaded scene
// (prefab originals never are), the enabled particle effects there, and the interface (laid out
// for this frame by the interface system). A camera sees the items whose layer is in its culling
// mask. The list is built once a frame, in the render step, and handed to the backend; without a
// backend (a headless world) nothing draws, so no list is built at all; tools and tests that want
// the frame's lists install a backend (NullRenderBackend counts what it is given).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "platform/rendering.h"

namespace td {

struct RenderState {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.f;
    float fogEnd = 300.f;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSky{0.212f, 0.227f, 0.259f, 1.f};
    Color ambientEquator{0.114f, 0.125f, 0.133f, 1.f};
    Color ambientGround{0.047f, 0.043f, 0.035f, 1.f};
    float ambientIntensity = 1.f;
    std::shared_ptr<Material> skybox;
    Ref<Light> sun;
    float shadowDistance = 150.f;
};

// Counts what it was given; keeps the last list's sizes.
class NullRenderBackend final : public RenderBackend {
public:
    void Draw(const DrawList& list) override;

    int64_t frames = 0;
    size_t lastItems = 0;
    size_t lastLights = 0;
    size_t lastCameras = 0;
    size_t lastVisible = 0;  // items in all cameras' orders together
    size_t lastParticleSystems = 0;
    size_t lastInterfaceItems = 0;
};

class RenderSystem final : public FrameSystem {
public:
    RenderSystem();

    static RenderSystem& Current() { return World::Current().System<RenderSystem>(); }

    RenderState state;

    // Null: none (the render phase then builds nothing). Gives back the one it replaces.
    std::unique_ptr<RenderBackend> SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* backend() { return backend_.get(); }

    // Builds the list of this moment (also usable outside the frame loop, by tools and tests);
    // its pointers stay valid until objects or materials change.
    void BuildDrawList(DrawList& out);
    // Draw lists built so far (the render step builds one a frame; a check that it stays so).
    int64_t drawListCount() const { return drawListCount_; }

    void Render() override;
    int Order() const override { return 1000; }  // after the interface's own render work

private:
    std::unique_ptr<RenderBackend> backend_;
    DrawList list_;
    int64_t drawListCount_ = 0;
    // Room kept from frame to frame, so a steady frame allocates nothing.
    std::vector<DrawItem> spareItems_;
    std::vector<const Camera*> cameras_;
    std::vector<const Light*> lights_;
    std::vector<float> distance_;
};

}  // namespace td
