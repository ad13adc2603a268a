#pragma once
// The interface kit of the game's screens: the palette, a rounded face for panels and buttons,
// and small builders for canvases, panels, labels and buttons laid out on a portrait phone
// (reference 1080 x 1920, canvas units). Every builder returns the object it made, placed by a
// centre anchor and an offset from it (y up), so a screen reads as a list of boxes.
#include <string>

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td::content::ui {

// A bright, flat mobile look: saturated faces on a deep blue, white type.
namespace Palette {
inline constexpr Color Night = Color::FromBytes(24, 32, 74);         // screen backdrops
inline constexpr Color NightShade = Color::FromBytes(12, 16, 40, 215);  // dimmer behind dialogues
inline constexpr Color Card = Color::FromBytes(43, 58, 128);         // dialogue cards
inline constexpr Color CardEdge = Color::FromBytes(92, 120, 230);
inline constexpr Color Green = Color::FromBytes(46, 204, 113);       // go on, collect
inline constexpr Color Orange = Color::FromBytes(255, 149, 0);       // watch a video
inline constexpr Color Pink = Color::FromBytes(255, 64, 129);        // hard level, failure
inline constexpr Color Sky = Color::FromBytes(0, 176, 255);          // neutral actions
inline constexpr Color Gold = Color::FromBytes(255, 204, 0);         // cash
inline constexpr Color Gray = Color::FromBytes(120, 128, 160);       // decline
inline constexpr Color White = Color::white();
inline constexpr Color Ink = Color::FromBytes(20, 24, 48);           // type on light faces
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

// A white rounded rectangle, nine-sliced, tinted by each image's colour; made once per World.
SpriteHandle RoundedFace();

// A screen-overlay canvas scaled from the 1080 x 1920 reference, matching width and height evenly.
GameObject* MakeCanvas(const std::string& name, Transform* parent, int sortingOrder);

// An empty interface object stretched over its parent (a screen or a group).
GameObject* MakeGroup(const std::string& name, Transform* parent, bool active = true);

// A plain full-parent colour (backdrops, dimmers); catches the pointer so nothing behind is hit.
GameObject* MakeBackdrop(const std::string& name, Transform* parent, Color color, bool active = true);

// A rounded coloured box of `size`, its centre `offset` from the parent's centre.
GameObject* MakePanel(const std::string& name, Transform* parent, Color color, Vector2 offset, Vector2 size,
                      bool active = true);

// A text box; labels never catch the pointer.
Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, float fontSize, Color color,
                Vector2 offset, Vector2 size, TextAlignment alignment = TextAlignment::Center, bool bold = true);

// A rounded button with its caption in a child "Label" (white, bold). Its onClick is empty: the
// screen binds it.
Button* MakeButton(const std::string& name, Transform* parent, const std::string& caption, Color face, Vector2 offset,
                   Vector2 size, float fontSize = TypeSize::Button);

// Places a rect transform: centre anchors, pivot in the middle, `offset` from the parent's centre.
void Place(GameObject* object, Vector2 offset, Vector2 size);

}  // namespace td::content::ui
