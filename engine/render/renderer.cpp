// Renderers: material slots with shared assets and per-renderer copies.
#include "platform/rendering.h"

namespace td {

// Keeps a renderer's materials in slots, with a mark on those that are this renderer's own. The
// shared calls hand out and store materials as they are, while material() and materials() go
// through OwnCopy first, so edits to what they return leave the shared asset alone. Bounds come
// from whatever mesh RenderMesh() supplies.
std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_.front().material;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) slots_.resize(1);
    slots_.front() = Slot(std::move(material));
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    for (const Slot& s : slots_) out.push_back(s.material);
    return out;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_.clear();
    for (auto& m : materials) slots_.emplace_back(std::move(m));
}

// The copy takes the asset's place in the slot, so later calls, sharedMaterial() included, return
// that same copy. A null or already owned material comes back as it is.
std::shared_ptr<Material> Renderer::OwnCopy(Slot& slot) {
    if (!slot.material || slot.own) return slot.material;
    auto copy = std::make_shared<Material>(*slot.material);
    const std::string suffix = " (Instance)";
    // Copying "Rock (Instance)" keeps that name rather than adding a second suffix. The length
    // test comes first because the unsigned subtraction would wrap on a shorter name.
    if (copy->name.size() < suffix.size() ||
        copy->name.compare(copy->name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        copy->name += suffix;
    }
    slot.material = std::move(copy);
    slot.own = true;
    return slot.material;
}

std::shared_ptr<Material> Renderer::material() {
    return slots_.empty() ? nullptr : OwnCopy(slots_.front());
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) slots_.resize(1);
    // Marked as own, so the next material() returns this very object and makes no copy.
    slots_.front() = Slot(std::move(material), true);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    for (Slot& s : slots_) out.push_back(OwnCopy(s));
    return out;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_.clear();
    for (auto& m : materials) slots_.emplace_back(std::move(m), true);
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    const std::shared_ptr<Mesh> mesh = RenderMesh();
    // Without a mesh the result is a zero-size box at the object's position.
    if (!mesh) return {t->position(), {0, 0, 0}};
    return mesh->bounds().Transformed(LocalToWorldMatrix(*t));
}

std::shared_ptr<Mesh> MeshRenderer::RenderMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
}

}  // namespace td
