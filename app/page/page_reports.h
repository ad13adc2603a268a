#pragma once
// What the game tells a web page's scripts about itself (backends/web/page_reports.h), as JSON:
// - "controls": every interface control the player can see now (active and enabled, drawn, some
//   part outside any list's mask), each with its name and the rect it covers in window points (the
//   page's CSS pixels) from the window's top-left corner.
// - "game": the level in play ({"level": 5, "state": 1}, the game manager's state number).
// - "pref:int:KEY", "pref:float:KEY": a stored value ({"KEY": 1000}).
// Anything else gives {"error": "..."}.
#include <string>
#include <string_view>

namespace td::sdl {
class SdlWindow;
}

namespace td::app {

std::string PageReport(std::string_view name, const sdl::SdlWindow& window);

}  // namespace td::app
