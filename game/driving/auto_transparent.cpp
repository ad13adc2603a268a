/*
 * Swaps the materials of a set of renderers for restyled copies, faded when the camera enters and
 * opaque when a collider leaves. Both paths go through Restyle, which copies the current material,
 * has ChangeRenderMode write the blend state into the copy and hands that copy to the renderer, so
 * other users of the shared material keep their look.
 */
#include "game/driving/auto_transparent.h"

#include <memory>

#include "platform/physics.h"

namespace td {

namespace {

// Gives the renderer a copy of its material in `mode`, with `alpha` when one is given.
void Restyle(Renderer* renderer, AutoTransparent::BlendMode mode, const float* alpha) {
    std::shared_ptr<Material> current = renderer->sharedMaterial();
    // A renderer without a material gets a default-constructed one, so the steps below need no
    // null check.
    auto copy = current ? std::make_shared<Material>(*current) : std::make_shared<Material>();
    AutoTransparent::ChangeRenderMode(*copy, mode);
    if (alpha) {
        Color c = copy->color();
        c.a = *alpha;
        copy->SetColor(c);
    }
    renderer->SetMaterial(copy);
}

}  // namespace

void AutoTransparent::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->tag != "MainCamera") return;
    for (const Ref<Renderer>& r : hurdleRenderer) {
        if (r) Restyle(r, BlendMode::Fade, &kFadedAlpha);
    }
}

void AutoTransparent::OnTriggerExit(Collider& /*other*/) {
    Init();
}

void AutoTransparent::Init() {
    for (const Ref<Renderer>& r : hurdleRenderer) {
        // No alpha is passed, so after a fade the new copy still carries 0.2 in its colour; only
        // the render mode changes back.
        if (r) Restyle(r, BlendMode::Opaque, nullptr);
    }
}

void AutoTransparent::ChangeRenderMode(Material& m, BlendMode blendMode) {
    struct Settings {
        int src, dst, zwrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
    };
    Settings s{};
    switch (blendMode) {
        case BlendMode::Opaque:
            s = {1, 0, 1, false, false, false, -1};
            break;
        case BlendMode::Cutout:
            s = {1, 0, 1, true, false, false, RenderQueue::AlphaTest};
            break;
        case BlendMode::Fade:
            s = {5, 10, 0, false, true, false, RenderQueue::Transparent};
            break;
        case BlendMode::Transparent:
            s = {1, 10, 0, false, false, true, RenderQueue::Transparent};
            break;
    }
    // Every property and keyword is written for each mode, off as well as on, because the copy may
    // carry the state of an earlier mode: going from Fade to Opaque has to clear _ALPHABLEND_ON.
    m.SetInt("_SrcBlend", s.src);
    m.SetInt("_DstBlend", s.dst);
    m.SetInt("_ZWrite", s.zwrite);
    auto keyword = [&m](const char* name, bool on) {
        if (on)
            m.EnableKeyword(name);
        else
            m.DisableKeyword(name);
    };
    keyword("_ALPHATEST_ON", s.alphaTest);
    keyword("_ALPHABLEND_ON", s.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", s.premultiply);
    m.SetRenderQueue(s.queue);
}

}  // namespace td
