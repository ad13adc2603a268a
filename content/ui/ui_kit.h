#pragma once
// The interface kit of the game's screens: the palette, a rounded face for panels and buttons,
// and small builders for canvases, panels, labels and buttons laid out on a portrait phone
// (reference 1080 x 1920, canvas units). Every builder returns the object it made, placed by a
// centre anchor and an offset from it (y up), so a screen reads as a list of boxes; Pin then
// hangs a widget from an edge or corner instead. The rules (docs/interface.md):
//   - a canvas always holds the whole 1080 x 1920 reference, on any screen shape: it grows
//     taller on long phones and wider on tablets, never smaller;
//   - dialogue cards and hints sit in the middle, placed from the centre, within the reference;
//   - bars, counters and controls near an edge are pinned to that edge, inside a safe-area group
//     (MakeSafeArea), so they reach the edge on every shape and stay clear of notches.
#include <string>

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td::content::ui {

// A bright, flat mobile look: saturated faces on a deep blue, white type.
namespace Palette {
inline constexpr Color Night = Color::FromBytes(24, 32, 74);            // screen backdrops
inline constexpr Color NightShade = Color::FromBytes(12, 16, 40, 215);  // dimmer behind dialogues
inline constexpr Color Card = Color::FromBytes(43, 58, 128);            // dialogue cards
inline constexpr Color CardEdge = Color::FromBytes(92, 120, 230);
inline constexpr Color Green = Color::FromBytes(46, 204, 113);  // go on, collect
inline constexpr Color Orange = Color::FromBytes(255, 149, 0);  // watch a video
inline constexpr Color Pink = Color::FromBytes(255, 64, 129);   // hard level, failure
inline constexpr Color Sky = Color::FromBytes(0, 176, 255);     // neutral actions
inline constexpr Color Gold = Color::FromBytes(255, 204, 0);    // cash
inline constexpr Color Gray = Color::FromBytes(120, 128, 160);  // decline
inline constexpr Color White = Color::white();
inline constexpr Color Ink = Color::FromBytes(20, 24, 48);  // type on light faces
inline constexpr Color Clear = Color::clear();
}  // namespace Palette

// Type sizes in canvas units.
namespace TypeSize {
inline constexpr float Title = 110;
inline constexpr float Heading = 80;
inline constexpr float Button = 60;
inline constexpr float Body = 48;
inline constexpr float Small = 36;
}  // namespace TypeSize

// The slots along the screen's edges, in canvas units from the safe area's edges, shared by the
// hub's canvas and the level's so that their widgets never meet. Rows count down from the top.
namespace Edge {
inline constexpr float Margin = 24;    // from the left and right edges
inline constexpr float BarInset = 16;  // the upper bar, from the top
inline constexpr float BarHeight = 130;
inline constexpr float Row2 = 170;  // hearts | coin counter | settings
inline constexpr float Row3 = 320;  // garage buttons or restart | skip
inline constexpr float RowHeight = 110;
// Below row 3, above the centre cards (the menu's hint, the level banner: 640 from the top at 9:16):
// a passing notice (the daily reward) of NoticeHeight.
inline constexpr float Row4 = Row3 + RowHeight + 20;
inline constexpr float NoticeHeight = 170;
inline constexpr float PadBottom = 70;  // the steering pad, from the bottom
inline constexpr float PadSize = 520;
}  // namespace Edge

// A white rounded rectangle, nine-sliced, tinted by each image's colour; made once per World.
SpriteHandle RoundedFace();

// Small white pictures for buttons, tinted by the image's colour.
enum class UiIcon { Gear, Restart };
SpriteHandle IconSprite(UiIcon icon);
// Puts `icon` at the left end of a button and moves its caption ("Label") to the right of it.
void AddButtonIcon(Button* button, UiIcon icon, float iconSize = 64);

// The default font drawn with a dark outline: type that stays legible over any part of the 3D view.
FontHandle OutlinedFont();

// A screen-overlay canvas scaled from the 1080 x 1920 reference so that the reference always fits
// (the smaller of the width and height ratios; the canvas grows along the other axis).
GameObject* MakeCanvas(const std::string& name, Transform* parent, int sortingOrder);

// An empty interface object stretched over its parent (a screen or a group).
GameObject* MakeGroup(const std::string& name, Transform* parent, bool active = true);

// A plain full-parent colour (backdrops, dimmers); catches the pointer so nothing behind is hit.
GameObject* MakeBackdrop(const std::string& name, Transform* parent, Color color, bool active = true);

// A rounded coloured box of `size`, its centre `offset` from the parent's centre.
GameObject* MakePanel(const std::string& name, Transform* parent, Color color, Vector2 offset, Vector2 size,
                      bool active = true);

// A text box; labels never catch the pointer.
Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, float fontSize,
                Color color, Vector2 offset, Vector2 size, TextAlignment alignment = TextAlignment::Center,
                bool bold = true);

// A rounded button with its caption in a child "Label" (white, bold). Its onClick is empty: the
// screen binds it.
Button* MakeButton(const std::string& name, Transform* parent, const std::string& caption, Color face,
                   Vector2 offset, Vector2 size, float fontSize = TypeSize::Button);

// Places a rect transform: centre anchors, pivot in the middle, `offset` from the parent's centre.
void Place(GameObject* object, Vector2 offset, Vector2 size);

// The point of the parent a pinned widget hangs from; the widget's own matching point (its pivot)
// sits there, moved by the pin's offset (x right, y up: a top-right pin takes a negative offset
// to come inwards).
enum class Anchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

// Re-anchors an object to `anchor` of its parent, keeping its size; `offset` runs from there.
void Pin(GameObject* object, Anchor anchor, Vector2 offset);
inline void Pin(Component* component, Anchor anchor, Vector2 offset) {
    Pin(component->gameObject(), anchor, offset);
}

// Stretches an object across its parent's width at the top or bottom edge (`anchor` Top or
// Bottom), `margin` in from each side, `height` tall and `inset` in from that edge.
void PinAcross(GameObject* object, Anchor anchor, float margin, float inset, float height);

// A group over the screen's safe area (the screen without notches); edge widgets go under it.
GameObject* MakeSafeArea(const std::string& name, Transform* parent, bool active = true);
// Fits an existing stretched group to the safe area instead of its parent's whole rect.
void FitToSafeArea(GameObject* group);

}  // namespace td::content::ui
