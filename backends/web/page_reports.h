#pragma once
// Reports the page's own scripts (and the browser test) can ask the running game for:
// Module.tapdriveReport(name) in the page calls the handler set here with the name and gives back
// the text it returns. Nothing is reported before a handler is set ("" then).
#include <functional>
#include <string>
#include <string_view>

namespace td::web {

void ServePageReports(std::function<std::string(std::string_view name)> handler);

}  // namespace td::web
