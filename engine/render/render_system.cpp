// The render phase: gathering the draw list and handing it to the backend.
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace td {
namespace {

constexpr int kLastOpaqueQueue = 2500;

LightItem MakeLight(const Light& l) {
    LightItem item;
    item.type = l.type;
    item.color = l.color;
    item.intensity = l.intensity;
    item.range = l.range;
    item.spotAngle = l.spotAngle;
    item.shadows = l.shadows;
    item.shadowStrength = l.shadowStrength;
    item.position = l.transform()->position();
    item.direction = l.transform()->forward();
    return item;
}

// `drawn`: the shift from the simulated to the drawn pose of the interpolated body this renderer
// rides on (null: none).
bool MakeItem(const Renderer& r, const Matrix4x4* drawn, DrawItem& item) {
    const std::shared_ptr<Mesh> mesh = r.RenderMesh();
    if (!mesh) return false;
    item.mesh = mesh.get();  // the mesh filter keeps it alive
    item.localToWorld = LocalToWorldMatrix(*r.transform());
    if (drawn) item.localToWorld = *drawn * item.localToWorld;
    item.materials.clear();
    int queue = -1;
    for (size_t slot = 0; slot < r.sharedMaterialCount(); ++slot) {
        const Material* m = r.sharedMaterialAt(slot);
        item.materials.push_back(m);
        if (m && (queue < 0 || m->renderQueue() < queue)) queue = m->renderQueue();
    }
    item.renderQueue = queue < 0 ? RenderQueue::Geometry : queue;
    item.layer = r.gameObject()->layer;
    item.shadowCasting = r.shadowCastingMode;
    item.receiveShadows = r.receiveShadows;
    item.bounds = mesh->bounds().Transformed(item.localToWorld);
    item.rendererId = r.GetInstanceID();
    return true;
}

// Fills `v` (its order list keeps its room from frame to frame); `distance` is scratch room.
void MakeView(const Camera& c, const std::vector<DrawItem>& items, std::vector<float>& distance,
              CameraView& v) {
    v.order.clear();
    v.hasPostProcessing = false;
    const Transform* t = c.transform();
    v.position = t->position();
    v.rotation = t->rotation();
    v.view = c.worldToCameraMatrix();
    v.projection = c.projectionMatrix();
    v.pixelRect = c.pixelRect();
    v.nearClip = c.nearClipPlane;
    v.farClip = c.farClipPlane;
    v.clearFlags = c.clearFlags;
    v.backgroundColor = c.backgroundColor;
    v.depth = c.depth;
    if (const PostProcessing* post = c.GetComponent<PostProcessing>(); post && post->enabled()) {
        v.hasPostProcessing = true;
        v.postProcessing = post->settings;
    }
    const Vector3 forward = t->forward();
    distance.assign(items.size(), 0.f);
    for (uint32_t i = 0; i < items.size(); ++i) {
        const int layer = items[i].layer;
        if (layer < 0 || layer > 31 || (static_cast<uint32_t>(c.cullingMask) & (1u << layer)) == 0) continue;
        v.order.push_back(i);
        const float d = Vector3::Dot(items[i].bounds.center - v.position, forward);
        distance[i] = std::isnan(d) ? 0.f : d;  // the sort needs an order between every two
    }
    // Equal keys keep the list's order (the index breaks ties): a stable order without the
    // stable sort's scratch buffer.
    std::sort(v.order.begin(), v.order.end(), [&](uint32_t a, uint32_t b) {
        const int qa = items[a].renderQueue, qb = items[b].renderQueue;
        if (qa != qb) return qa < qb;
        if (distance[a] != distance[b])
            return qa <= kLastOpaqueQueue ? distance[a] < distance[b] : distance[a] > distance[b];
        return a < b;
    });
}

// The shift from an interpolated body's simulated pose to its drawn pose; false when they agree
// (not interpolated, or nothing to shift).
bool DrawnShift(const GameObject& go, Matrix4x4& shift) {
    const Rigidbody* body = go.GetComponent<Rigidbody>();
    if (!body || body->interpolation != RigidbodyInterpolation::Interpolate || !body->enabled()) return false;
    Vector3 p;
    Quaternion q;
    body->DrawnPose(p, q);
    const Transform* t = go.transform();
    const Vector3 at = t->position();
    const Quaternion turn = t->rotation();
    if (p == at && q == turn) return false;
    // A point x of the simulated body is drawn at p + (q turn^-1)(x - at).
    shift = Matrix4x4::TRS(p, q * Quaternion::Inverse(turn), Vector3::one()) *
            Matrix4x4::TRS(Vector3{} - at, Quaternion::identity(), Vector3::one());
    return true;
}

}  // namespace

void NullRenderBackend::Draw(const DrawList& list) {
    ++frames;
    lastItems = list.items.size();
    lastLights = list.lights.size();
    lastCameras = list.cameras.size();
    lastVisible = 0;
    for (const CameraView& c : list.cameras) lastVisible += c.order.size();
    lastParticleSystems = list.particles.size();
    lastInterfaceItems = list.interface.size();
}

RenderSystem::RenderSystem() {
    // The screen's state is another frame system: create it now, not from inside Render(),
    // where adding a system would reorder the list the frame loop is walking.
    (void)Screen::width();
}

std::unique_ptr<RenderBackend> RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    std::swap(backend_, backend);
    return backend;
}

void RenderSystem::BuildDrawList(DrawList& out) {
    World& world = World::Current();
    ++drawListCount_;
    out.frame = world.time.frameCount;
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    // The items and cameras of the last list are filled again in place, so their inner lists
    // keep their room: a frame like the last one allocates nothing.
    size_t items = 0;
    out.lights.clear();
    out.sunIndex = -1;
    out.particles.clear();
    cameras_.clear();
    lights_.clear();

    // Active objects, parents before children; what rides on an interpolated body is drawn where
    // the body is drawn.
    struct Walk {
        DrawList& out;
        size_t& items;
        std::vector<DrawItem>& spare;
        std::vector<const Camera*>& cameras;
        std::vector<const Light*>& lights;
        void Visit(GameObject* go, const Matrix4x4* drawn) {
            if (!go->activeInHierarchy()) return;
            Matrix4x4 own;
            if (DrawnShift(*go, own)) drawn = &own;
            for (const auto& c : go->components()) {
                if (c->lifecycle.destroying) continue;
                if (const auto* r = dynamic_cast<const Renderer*>(c.get())) {
                    if (!r->enabled()) continue;
                    if (items == out.items.size()) {
                        if (spare.empty()) {
                            out.items.emplace_back();
                        } else {
                            out.items.push_back(std::move(spare.back()));
                            spare.pop_back();
                        }
                    }
                    if (MakeItem(*r, drawn, out.items[items])) ++items;
                } else if (const auto* l = dynamic_cast<const Light*>(c.get())) {
                    if (l->enabled()) lights.push_back(l);
                } else if (const auto* cam = dynamic_cast<const Camera*>(c.get())) {
                    if (cam->enabled()) cameras.push_back(cam);
                } else if (const auto* effect = dynamic_cast<const ParticleSystem*>(c.get())) {
                    if (effect->enabled()) out.particles.push_back(effect);
                }
            }
            for (Transform* child : go->transform()->children()) Visit(child->gameObject(), drawn);
        }
    } walk{out, items, spareItems_, cameras_, lights_};
    // Nothing is made or destroyed while the list is gathered: the scenes' own root lists are read.
    for (GameObject* root : world.ActiveScene().rootObjects()) walk.Visit(root, nullptr);
    for (GameObject* root : world.DontDestroyScene().rootObjects()) walk.Visit(root, nullptr);
    // Items past this frame's count wait in the spare list rather than being freed.
    while (out.items.size() > items) {
        spareItems_.push_back(std::move(out.items.back()));
        out.items.pop_back();
    }

    const Light* sun = state.sun.get();
    int brightest = -1;
    for (const Light* l : lights_) {
        const int index = static_cast<int>(out.lights.size());
        out.lights.push_back(MakeLight(*l));
        if (l == sun) out.sunIndex = index;
        if (l->type == LightType::Directional &&
            (brightest < 0 || l->intensity > out.lights[static_cast<size_t>(brightest)].intensity)) {
            brightest = index;
        }
    }
    if (out.sunIndex < 0) out.sunIndex = brightest;
    if (out.sunIndex >= 0) out.lights[static_cast<size_t>(out.sunIndex)].isSun = true;

    // Few cameras: an insertion sort by depth keeps equal depths in order and needs no buffer.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    }
    out.cameras.resize(cameras_.size());
    for (size_t i = 0; i < cameras_.size(); ++i) MakeView(*cameras_[i], out.items, distance_, out.cameras[i]);

    EnvironmentSettings& env = out.environment;
    env.fog = state.fog;
    env.fogColor = state.fogColor;
    env.fogMode = state.fogMode;
    env.fogDensity = state.fogDensity;
    env.fogStart = state.fogStart;
    env.fogEnd = state.fogEnd;
    env.ambientMode = state.ambientMode;
    env.ambientSky = state.ambientSky;
    env.ambientEquator = state.ambientEquator;
    env.ambientGround = state.ambientGround;
    env.ambientIntensity = state.ambientIntensity;
    env.skybox = state.skybox.get();
    env.shadowDistance = state.shadowDistance;

    // The interface as this frame's layout places it.
    if (UiSystem* ui = UiSystem::Find()) {
        ui->EnsureLayout();
        ui->BuildDrawList(out.interface);
    } else {
        out.interface.clear();
    }
}

void RenderSystem::Render() {
    if (!backend_) return;  // nothing draws: headless frames spend nothing here
    BuildDrawList(list_);
    backend_->Draw(list_);
}

}  // namespace td
