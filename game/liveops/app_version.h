#pragma once
// Application versions: dot-separated decimal whole numbers ("1.2.10"). Versions come from the
// build and from the server, so a malformed one must never stop a player: it is reported and
// compares as "no news" (equal).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace td {

// The parts of a version; nullopt for an empty text, an empty part ("1..2", "1."), anything but
// the digits 0-9 in a part (signs, blanks, letters) or a part beyond the 32-bit range.
std::optional<std::vector<int32_t>> ParseVersion(std::string_view text);

// Three-way comparison of two parsed versions over `parts` parts (0: all), a part that one of
// them lacks reading 0: -1 when `a` is older, 0 when equal, 1 when newer.
int CompareVersionParts(const std::vector<int32_t>& a, const std::vector<int32_t>& b, size_t parts = 0);

}  // namespace td
