/*
 * Draws the white sprites the interface shares and builds its basic widgets. The sprites are
 * computed pixel by pixel from distance formulas on first use, kept in function-local statics and
 * coloured by the image that shows them. The widget builders create an object, lay it out through
 * Place or by stretching it over its parent, then add components; larger widgets are composed from
 * smaller ones, as a button is a panel plus a label. Pin and PinAcross rewrite that layout
 * afterwards, and Pin needs the object to have its size already.
 */
#include "content/ui/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/ui/safe_area.h"

namespace td::content::ui {

namespace {

// The border is wider than the radius, so the whole curve lies inside the corner slices. That
// leaves 64 - 2 * 30 = 4 pixels in the middle to be stretched.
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
            // Clamping finds the nearest point of the inner square from 26 to 38, and the distance
            // to it minus the radius is negative inside the shape. The corner pixel at (0.5, 0.5)
            // gets 36.06 - 26 = 10.06 and is transparent; a pixel half way along a side gets 25.5
            // - 26 = -0.5 and is fully opaque.
            const float cx = std::clamp(px, kFaceRadius, kFaceSize - kFaceRadius);
            const float cy = std::clamp(py, kFaceRadius, kFaceSize - kFaceRadius);
            const float outside = std::hypot(px - cx, py - cy) - kFaceRadius;
            const float alpha = std::clamp(0.5f - outside, 0.f, 1.f);
            uint8_t* p = pixels->data() + (y * kFaceSize + x) * 4;
            // Transparent pixels are white too, so blending between neighbouring pixels at the
            // edge brings in no dark fringe.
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

constexpr int kIconSize = 96;

// An icon from a signed distance (pixels negative inside) over -1..1; a one-pixel ramp smooths it.
template <class Distance>
std::shared_ptr<const Sprite> DrawIcon(const char* name, Distance distance) {
    auto pixels = std::make_shared<std::vector<uint8_t>>(kIconSize * kIconSize * 4);
    const float half = kIconSize / 2.f;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            // Rows are stored from the top down, so y is flipped here and the shape functions can
            // work with y up. Their distances are in units of half the icon, which is why the next
            // step multiplies by 48 to get pixels.
            const float px = (x + 0.5f - half) / half, py = (half - (y + 0.5f)) / half;
            const float alpha = std::clamp(0.5f - distance(px, py) * half, 0.f, 1.f);
            uint8_t* p = pixels->data() + (y * kIconSize + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.f));
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = sprite->height = kIconSize;
    sprite->pixels = std::move(pixels);
    return sprite;
}

// A cog: a disc with eight teeth and a hole.
float GearDistance(float x, float y) {
    const float r = std::hypot(x, y), a = std::atan2(y, x);
    // The cosine is positive for half of each 45 degree period, which gives teeth 22.5 degrees
    // wide reaching a radius of 0.88, with 0.66 between them. The maximum on the next line then
    // cuts out the hole of radius 0.3.
    const float outer = 0.66f + (std::cos(8.f * a) > 0.f ? 0.22f : 0.f);
    return std::max(r - outer, 0.3f - r);
}

// A ring three quarters round with an arrowhead at its open end.
float RestartDistance(float x, float y) {
    const float r = std::hypot(x, y), a = std::atan2(y, x);  // a: -pi..pi, the gap at the top right
    // The band is centred on radius 0.62 and covers 0.49 to 0.75. In the gap the distance is
    // raised to at least 0.1, or 4.8 pixels outside, so the ramp leaves nothing visible there.
    float ring = std::fabs(r - 0.62f) - 0.13f;
    if (a > 0.25f && a < 1.35f) ring = std::max(ring, 0.1f);  // the gap
    // The head: a triangle pointing along the ring at its end (angle 1.35, going anticlockwise).
    const float hx = x - 0.62f * std::cos(1.35f), hy = y - 0.62f * std::sin(1.35f);
    const float tx = -std::sin(1.35f), ty = std::cos(1.35f);  // along the ring
    const float along = hx * tx + hy * ty, across = hx * std::cos(1.35f) + hy * std::sin(1.35f);
    // The head is 0.34 wide on each side of the ring's centre line where along is 0 and narrows by
    // 1.2 per unit, closing to a point at about 0.28. The minimum below joins it to the ring.
    const float head = std::max(-along - 0.02f, std::fabs(across) - (0.34f - along * 1.2f));
    return std::min(ring, std::max(head, along - 0.3f));
}

}  // namespace

SpriteHandle IconSprite(UiIcon icon) {
    // Both icons are drawn on the first call, whichever is asked for, and later calls share the
    // same handles. A new icon needs its own branch in the return, as anything but Gear gives the
    // restart picture.
    static const SpriteHandle gear = DrawIcon("IconGear", GearDistance);
    static const SpriteHandle restart = DrawIcon("IconRestart", RestartDistance);
    return icon == UiIcon::Gear ? gear : restart;
}

void AddButtonIcon(Button* button, UiIcon icon, float iconSize) {
    RectTransform* rect = button->gameObject()->rectTransform();
    const Vector2 size = rect->rect().size();
    GameObject* picture = GameObject::CreateUI("Icon", button->transform());
    // Place has to come before Pin, because Pin keeps whatever size the rect has at that moment.
    Place(picture, {}, {iconSize, iconSize});
    Pin(picture, Anchor::Left, {18, 0});
    auto* image = picture->AddComponent<Image>();
    image->sprite = IconSprite(icon);
    image->color = Palette::White;
    image->raycastTarget = false;
    if (Transform* caption = button->transform()->Find("Label")) {
        // The caption is centred in the space right of the icon. With a 64 unit icon on a button
        // 400 wide, left is 88, so the caption is 304 wide with its centre at 44, leaving 4 units
        // free at each end. A button without a child called "Label" just gets the icon.
        const float left = 18 + iconSize + 6;
        Place(caption->gameObject(), {left / 2, 0}, {size.x - left - 8, size.y});
    }
}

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
    // With both anchors on one point, sizeDelta is the object's full size and does not change with
    // the parent's.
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
    // A 1080 x 2400 screen has ratios 1 and 1.25, so the scale is 1 and the canvas is 1080 x 2400.
    // A 1536 x 2048 tablet has ratios 1.42 and 1.07, so the smaller one makes the canvas 1440 x
    // 1920.
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    return go;
}

namespace {
// The anchor's point as a fraction of a rect (x right, y up).
Vector2 PointOf(Anchor anchor) {
    switch (anchor) {
        case Anchor::Center:
            return {0.5f, 0.5f};
        case Anchor::Top:
            return {0.5f, 1.f};
        case Anchor::Bottom:
            return {0.5f, 0.f};
        case Anchor::Left:
            return {0.f, 0.5f};
        case Anchor::Right:
            return {1.f, 0.5f};
        case Anchor::TopLeft:
            return {0.f, 1.f};
        case Anchor::TopRight:
            return {1.f, 1.f};
        case Anchor::BottomLeft:
            return {0.f, 0.f};
        case Anchor::BottomRight:
            return {1.f, 0.f};
    }
    return {0.5f, 0.5f};
}
}  // namespace

void Pin(GameObject* object, Anchor anchor, Vector2 offset) {
    RectTransform* rect = object->rectTransform();
    // The size must be read before the anchors move, since the rect is worked out from them.
    // Written back as sizeDelta on a single anchor point it gives the same size, so a stretched
    // object becomes a fixed one.
    const Vector2 size = rect->rect().size();
    const Vector2 point = PointOf(anchor);
    rect->anchorMin = rect->anchorMax = point;
    rect->pivot = point;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
}

void PinAcross(GameObject* object, Anchor anchor, float margin, float inset, float height) {
    RectTransform* rect = object->rectTransform();
    // Any anchor other than Bottom is treated as Top. The sign of the position flips with the
    // edge, so a positive inset moves the object inwards in both cases.
    const float y = anchor == Anchor::Bottom ? 0.f : 1.f;
    rect->anchorMin = {0, y};
    rect->anchorMax = {1, y};
    rect->pivot = {0.5f, y};
    rect->anchoredPosition = {0, y > 0 ? -inset : inset};
    // The anchors already span the parent, so this width is a difference from it: a margin of 24
    // in a parent 1080 wide gives 1080 - 48 = 1032.
    rect->sizeDelta = {-2 * margin, height};
}

void FitToSafeArea(GameObject* group) {
    // The check keeps a second call on the same group from adding a second component.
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
    // The image's raycastTarget is left at its default, so a panel used only as decoration has to
    // switch it off itself, as the confetti pieces do.
    go->SetActive(active);
    return go;
}

Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, float fontSize,
                Color color, Vector2 offset, Vector2 size, TextAlignment alignment, bool bold) {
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

Button* MakeButton(const std::string& name, Transform* parent, const std::string& caption, Color face,
                   Vector2 offset, Vector2 size, float fontSize) {
    GameObject* go = MakePanel(name, parent, face, offset, size);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = go->GetComponent<Image>();
    // AddButtonIcon finds the caption by this child name, so renaming it would leave the caption
    // underneath the icon.
    MakeLabel("Label", go->transform(), caption, fontSize, Palette::White, {0, 0}, size);
    return button;
}

}  // namespace td::content::ui
