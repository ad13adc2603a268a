// Instantiate: a deep copy of a hierarchy with every component copied by its own copy
// constructor, and every Ref into the original redirected to the copy.
#include "engine/core/instantiate_remap.h"
#include "engine/core/world.h"
#include "platform/log.h"

namespace td {
namespace {

GameObject* CopyHierarchy(World& world, const GameObject* src, Transform* parent, InstantiateRemap& remap,
                          bool& ok) {
    GameObject* copy = world.NewObject(src->name, parent, src->rectTransform() != nullptr);
    copy->tag = src->tag;
    copy->layer = src->layer;
    remap.Map(*src, *copy);
    // The transform's pose (and rect layout) first.
    const Transform* st = src->transform();
    Transform* ct = copy->transform();
    if (const RectTransform* srt = src->rectTransform()) {
        RectTransform* crt = copy->rectTransform();
        crt->anchorMin = srt->anchorMin;
        crt->anchorMax = srt->anchorMax;
        crt->pivot = srt->pivot;
        crt->anchoredPosition = srt->anchoredPosition;
        crt->sizeDelta = srt->sizeDelta;
    }
    ct->SetLocalRotation(st->localRotation());
    ct->SetLocalScale(st->localScale());
    ct->SetLocalPosition(st->localPosition());
    remap.Map(*st, *ct);
    // Inactive copies stay inactive; set before components so nothing wakes early.
    if (!src->activeSelf()) copy->SetActive(false);
    for (const auto& c : src->components()) {
        if (c.get() == st || c->lifecycle.destroying) continue;
        if (!c->lifecycle.cloner) {
            Log::Error("Instantiate: a component of ", src->name, " cannot be copied");
            ok = false;
            continue;
        }
        std::unique_ptr<Component> cc = c->lifecycle.cloner(*c);
        if (!cc) {
            Log::Error("Instantiate: a component of ", src->name, " is not copyable");
            ok = false;
            continue;
        }
        cc->lifecycle.cloner = c->lifecycle.cloner;
        remap.Map(*c, *cc);
        world.AttachCopied(copy, std::move(cc));
    }
    for (Transform* child : st->children()) CopyHierarchy(world, child->gameObject(), ct, remap, ok);
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    World& world = World::Current();
    GameObject* copy = nullptr;
    {
        BuildScope scope;  // wake the copies only once they are complete and remapped
        InstantiateRemap remap;
        bool ok = true;  // a component that cannot be copied is left out and logged
        copy = CopyHierarchy(world, original, parent, remap, ok);
        remap.Apply();
        copy->name = original->name + "(Clone)";
    }
    return copy;
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    GameObject* copy = nullptr;
    {
        BuildScope scope;
        copy = Instantiate(original, parent);
        if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
    }
    return copy;
}

}  // namespace td
