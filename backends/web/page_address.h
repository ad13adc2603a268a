#pragma once
// The page's own address, as the browser has it (window.location).
#include <string>

namespace td::web {

// The query part, with its leading '?' ("?level=5&seed=3"), still percent-encoded; empty when
// there is none.
std::string PageQuery();
// The address of a file beside the page ("remote_config.json" on http://host:8000/index.html?x
// is http://host:8000/remote_config.json).
std::string AddressBesidePage(const std::string& file);

}  // namespace td::web
