#include "content/ui/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/ui/safe_area.h"

namespace td::content::ui {

namespace {

constexpr int kFaceSize = 64;
constexpr float kFaceRadius = 26.f;
constexpr float kFaceBorder = 30.f;  // nine-slice borders: the corners stay round at any size

std::shared_ptr<const Sprite> BuildRoundedFace() {
    auto pixels = std::make_shared<std::vector<uint8_t>>(kFaceSize * kFaceSize * 4);
    for (int y = 0; y < kFaceSize; ++y) {
        for (int x = 0; x < kFaceSize; ++x) {
            // Distance outside the rounded rectangle, sampled at the pixel centre; a one-pixel
            // ramp smooths the edge.
            const float px = x + 0.5f, py = y + 0.5f;
            const float cx = std::clamp(px, kFaceRadius, kFaceSize - kFaceRadius);
            const float cy = std::clamp(py, kFaceRadius, kFaceSize - kFaceRadius);
            const float outside = std::hypot(px - cx, py - cy) - kFaceRadius;
            const float alpha = std::clamp(0.5f - outside, 0.f, 1.f);
            uint8_t* p = pixels->data() + (y * kFaceSize + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.f));
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "RoundedFace";
    sprite->width = sprite->height = kFaceSize;
    sprite->border = {kFaceBorder, kFaceBorder, kFaceBorder, kFaceBorder};
    sprite->pixels = std::move(pixels);
    return sprite;
}

}  // namespace

SpriteHandle RoundedFace() {
    static const SpriteHandle face = BuildRoundedFace();
    return face;
}

FontHandle OutlinedFont() {
    static const FontHandle font = [] {
        auto outlined = std::make_shared<FontAsset>();
        outlined->name = "Outlined";
        outlined->outlineWidth = 0.08f;
        outlined->outlineColor = Palette::Ink;
        return FontHandle(outlined);
    }();
    return font;
}

void Place(GameObject* object, Vector2 offset, Vector2 size) {
    RectTransform* rect = object->rectTransform();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
}

GameObject* MakeCanvas(const std::string& name, Transform* parent, int sortingOrder) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    return go;
}

namespace {
// The anchor's point as a fraction of a rect (x right, y up).
Vector2 PointOf(Anchor anchor) {
    switch (anchor) {
        case Anchor::Center: return {0.5f, 0.5f};
        case Anchor::Top: return {0.5f, 1.f};
        case Anchor::Bottom: return {0.5f, 0.f};
        case Anchor::Left: return {0.f, 0.5f};
        case Anchor::Right: return {1.f, 0.5f};
        case Anchor::TopLeft: return {0.f, 1.f};
        case Anchor::TopRight: return {1.f, 1.f};
        case Anchor::BottomLeft: return {0.f, 0.f};
        case Anchor::BottomRight: return {1.f, 0.f};
    }
    return {0.5f, 0.5f};
}
}  // namespace

void Pin(GameObject* object, Anchor anchor, Vector2 offset) {
    RectTransform* rect = object->rectTransform();
    const Vector2 size = rect->rect().size();
    const Vector2 point = PointOf(anchor);
    rect->anchorMin = rect->anchorMax = point;
    rect->pivot = point;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
}

void PinAcross(GameObject* object, Anchor anchor, float margin, float inset, float height) {
    RectTransform* rect = object->rectTransform();
    const float y = anchor == Anchor::Bottom ? 0.f : 1.f;
    rect->anchorMin = {0, y};
    rect->anchorMax = {1, y};
    rect->pivot = {0.5f, y};
    rect->anchoredPosition = {0, y > 0 ? -inset : inset};
    rect->sizeDelta = {-2 * margin, height};
}

void FitToSafeArea(GameObject* group) {
    if (!group->GetComponent<SafeArea>()) group->AddComponent<SafeArea>();
}

GameObject* MakeSafeArea(const std::string& name, Transform* parent, bool active) {
    GameObject* go = MakeGroup(name, parent, active);
    FitToSafeArea(go);
    return go;
}

GameObject* MakeGroup(const std::string& name, Transform* parent, bool active) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->StretchToParent();
    go->SetActive(active);
    return go;
}

GameObject* MakeBackdrop(const std::string& name, Transform* parent, Color color, bool active) {
    GameObject* go = MakeGroup(name, parent, active);
    go->AddComponent<Image>()->color = color;
    return go;
}

GameObject* MakePanel(const std::string& name, Transform* parent, Color color, Vector2 offset, Vector2 size,
                      bool active) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, offset, size);
    auto* image = go->AddComponent<Image>();
    image->sprite = RoundedFace();
    image->type = ImageType::Sliced;
    image->color = color;
    go->SetActive(active);
    return go;
}

Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, float fontSize, Color color,
                Vector2 offset, Vector2 size, TextAlignment alignment, bool bold) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, offset, size);
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    label->raycastTarget = false;
    return label;
}

Button* MakeButton(const std::string& name, Transform* parent, const std::string& caption, Color face, Vector2 offset,
                   Vector2 size, float fontSize) {
    GameObject* go = MakePanel(name, parent, face, offset, size);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = go->GetComponent<Image>();
    MakeLabel("Label", go->transform(), caption, fontSize, Palette::White, {0, 0}, size);
    return button;
}

}  // namespace td::content::ui
