#pragma once
// The pattern of a script's `expect text NAME matches "PATTERN"` (docs/scripts.md): an ECMAScript
// regular expression that must match the whole text. std::regex is compiled in this one file.
#include <string>

namespace td::automation {

// Why `pattern` is no regular expression, or empty when it is one.
std::string PatternError(const std::string& pattern);
// Whether the whole of `text` matches `pattern` (a pattern PatternError accepted).
bool MatchesPattern(const std::string& text, const std::string& pattern);

}  // namespace td::automation
