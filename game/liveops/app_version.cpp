/*
 * Splits a version text into numbers and compares two such lists part by part, so that 1.10 counts
 * as newer than 1.9, which a comparison of the texts would get wrong.
 */
#include "game/liveops/app_version.h"

#include <algorithm>
#include <charconv>

namespace td {

std::optional<std::vector<int32_t>> ParseVersion(std::string_view text) {
    std::vector<int32_t> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // The empty test is needed because all_of is true for an empty range, and the digit test
        // because from_chars would accept a minus sign.
        if (part.empty() ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        int32_t value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc{} || end != part.data() + part.size()) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) return parts;
        // After a final dot the next part is empty, so "1." is refused on the following pass.
        start = dot + 1;
    }
}

int CompareVersionParts(const std::vector<int32_t>& a, const std::vector<int32_t>& b, size_t parts) {
    const size_t count = parts > 0 ? parts : std::max(a.size(), b.size());
    for (size_t i = 0; i < count; ++i) {
        // A missing part reads 0, so 1.2 equals 1.2.0; with `parts` at 2, 1.2.3 also equals 1.2.9.
        const int32_t x = i < a.size() ? a[i] : 0;
        const int32_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace td
