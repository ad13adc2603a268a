#pragma once
// Graphics of the interface: what a canvas draws and what the pointer can hit.
//
// A Graphic sits on an object with a RectTransform under a Canvas and covers its rect. It is drawn
// (and can be hit) while it is active and enabled and every Canvas above it is enabled; RectMask2D
// ancestors clip it to their rects. Parents are drawn before their children and siblings in
// order, so later ones are on top. Alpha does not matter for hits: a clear image with
// raycastTarget still catches the pointer, which is how invisible blockers are made.
#include "platform/engine.h"
#include "platform/sprite.h"

namespace td {

class Canvas;

// A float kept in 0..1: assignments clamp (NaN reads 0), reads convert to float.
class Fraction01 {
public:
    Fraction01(float v = 0.f) : value_(Clamp(v)) {}  // NOLINT: converts on purpose
    Fraction01& operator=(float v) {
        value_ = Clamp(v);
        return *this;
    }
    Fraction01& operator+=(float d) { return *this = value_ + d; }
    Fraction01& operator-=(float d) { return *this = value_ - d; }
    operator float() const { return value_; }  // NOLINT
    float value() const { return value_; }

private:
    static float Clamp(float v) { return v != v ? 0.f : Mathf::Clamp01(v); }
    float value_;
};

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object, or null.
    Canvas* canvas() const;
    // True while the graphic is drawn: active, enabled and under enabled canvases only.
    bool IsDrawn() const;

    // A tint the interface applies on top of `color` (a selectable's state colour, a toggle's
    // check mark fading). The renderer draws color x tint. Game code sets `color`, not this.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color drawColor() const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    }

private:
    Color tint_ = Color::white();
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture (or a plain coloured rectangle without a sprite).
class Image : public Graphic {
public:
    SpriteHandle sprite;
    ImageType type = ImageType::Simple;
    // Filled images show `fillAmount` of the picture: Horizontal from the left (origin 0) or
    // the right (1); Vertical from the bottom (0) or the top (1); radial ones sweep from the
    // origin edge, clockwise or not.
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    Fraction01 fillAmount{1.f};
    bool fillCenter = true;       // sliced: draw the middle
    bool preserveAspect = false;  // simple and filled: fit the picture inside the rect

    // Sizes the rect to the sprite's size in pixels (canvas units); anchors collapse to anchorMin
    // so the size is exact. Without a sprite nothing changes.
    void SetNativeSize();
};

// One graphic to draw, in screen pixels.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    Vector3 corners[4];  // bottom-left, top-left, top-right, bottom-right
    Color color;         // the graphic's draw colour (colour x tint)
    int sortingOrder = 0;
    bool clipped = false;
    Rect clipRect;  // when clipped: the part of the screen it may cover
};

// Clips the drawing and the hit testing of everything below it to its own rect.
class RectMask2D : public Behaviour {};

}  // namespace td
