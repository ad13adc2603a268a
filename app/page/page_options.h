#pragma once
// The options a web page's address may carry for the game (?level=5&seed=3&garage=vehicle_shop).
// Each is checked as the command line checks the option of the same name; a bad one is logged as
// an error naming it and the default stays, so a mistyped address still plays. Other keys
// (a link's tracking tags, say) are left alone.
#include <string_view>

#include "app/options.h"

namespace td::app {

// `query` is the address's query part, with or without its leading '?', still percent-encoded.
void ApplyPageOptions(std::string_view query, Options& options);

}  // namespace td::app
